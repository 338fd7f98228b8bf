// systhread.cpp -- POSIX threads and one mutex behind plain calls.
#include "platform/systhread.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <new>
#include <thread>

// The caller owns each handle from sys_thread_start until sys_thread_join frees it, or until
// sys_thread_reap returns true.
struct SysThread
{
    pthread_t thread;
    void (*fn)(void *);
    void *arg;
    // The new thread stores true with release order after fn returns. The acquire load in
    // sys_thread_done pairs with it, so a caller that sees true also sees what fn wrote.
    std::atomic<bool> done{false};
};

// std::mutex is not recursive, so a thread must call sys_unlock before it calls sys_lock again.
static std::mutex shared_lock;

static void *thread_main(void *p)
{
    SysThread *t = (SysThread *)p;
    t->fn(t->arg);
    t->done.store(true, std::memory_order_release);
    return nullptr;
}

SysThread *sys_thread_start(void (*fn)(void *), void *arg)
{
    SysThread *t = new (std::nothrow) SysThread;
    if (!t)
        return nullptr;
    t->fn = fn;
    t->arg = arg;
    // fn and arg are set before the thread exists because thread_main may run at once.
    if (pthread_create(&t->thread, nullptr, thread_main, t) != 0)
    {
        // When creation fails, no thread ever received t, so the caller never sees the handle.
        delete t;
        return nullptr;
    }
    return t;
}

bool sys_thread_done(const SysThread *t)
{
    return !t || t->done.load(std::memory_order_acquire);
}

void sys_thread_join(SysThread *t)
{
    if (!t)
        return;
    pthread_join(t->thread, nullptr);
    delete t;
}

bool sys_thread_reap(SysThread *t)
{
    if (!t)
        return true;
    // the body has returned, and the thread itself has gone too
    if (!sys_thread_done(t) || pthread_tryjoin_np(t->thread, nullptr) != 0)
        return false;
    // A successful pthread_tryjoin_np has released the thread, so no one uses t any more.
    delete t;
    return true;
}

void sys_sleep_ms(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void sys_thread_name(const char *name)
{
    char cut[16];
    // Linux rejects thread names longer than 15 bytes, so the name is cut to 15 plus the
    // terminator.
    snprintf(cut, sizeof cut, "%s", name);
    pthread_setname_np(pthread_self(), cut);
}

void sys_lock()
{
    shared_lock.lock();
}

void sys_unlock()
{
    shared_lock.unlock();
}

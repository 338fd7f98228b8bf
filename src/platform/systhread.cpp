// systhread.cpp -- std::thread and std::mutex behind plain calls.
#include "platform/systhread.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <cstdio>
#include <new>
#include <system_error>
#include <thread>

struct SysThread
{
    std::thread thread;
    std::atomic<bool> done{false};
};

static std::mutex shared_lock;

SysThread *sys_thread_start(void (*fn)(void *), void *arg)
{
    SysThread *t = new (std::nothrow) SysThread;
    if (!t)
        return nullptr;
    try
    {
        t->thread = std::thread([t, fn, arg]() {
            fn(arg);
            t->done.store(true, std::memory_order_release);
        });
    }
    catch (const std::system_error &)
    {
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
    if (t->thread.joinable())
        t->thread.join();
    delete t;
}

void sys_sleep_ms(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void sys_thread_name(const char *name)
{
    char cut[16];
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

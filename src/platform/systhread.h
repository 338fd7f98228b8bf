// systhread.h -- threads and one lock, for the radio: a station opens on a
// short-lived thread of its own while the main thread keeps drawing.
#ifndef SYSTHREAD_H
#define SYSTHREAD_H

struct SysThread;

// starts fn(arg) on a new thread; null when no thread could be started
SysThread *sys_thread_start(void (*fn)(void *), void *arg);

// true once fn has returned; never blocks
bool sys_thread_done(const SysThread *t);

// waits for fn to return and frees the handle; a null handle is ignored
void sys_thread_join(SysThread *t);

// Never blocks: when fn has returned and the thread has ended, frees the
// handle and returns true; otherwise false, and the handle stays.  True for
// a null handle.  (A join after sys_thread_done may still wait for the
// thread to be scheduled once more to end; this does not.)
bool sys_thread_reap(SysThread *t);

// sleeps the calling thread for ms milliseconds
void sys_sleep_ms(int ms);

// names the calling thread (up to 15 characters show) for process monitors
void sys_thread_name(const char *name);

// the one lock that guards what the radio thread and the main thread share;
// held only for the few instructions of a copy
void sys_lock();
void sys_unlock();

#endif

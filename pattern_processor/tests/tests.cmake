# No test here starts a thread.
set(T52_THREAD_TESTS NONE)

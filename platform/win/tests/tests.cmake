# Only the window test that posts from another thread starts threads.
set(T52_THREAD_TESTS "WinWindowsTest.MessagesFromOtherThreads*")

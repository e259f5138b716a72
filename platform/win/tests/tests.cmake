# Only the window test that posts from another thread starts threads.
set(T52_THREAD_TESTS "WinWindowsTest.MessagesFromOtherThreads*")
# The registry's second process is a child that WinRegistryTest starts itself.
set(T52_APART_TESTS "WinRegistryTest.SecondProcessWritesAValue")

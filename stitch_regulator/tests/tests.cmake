# The tests that start threads: the foot link on its thread with the UART device's own thread,
# and the interface messages on their threads.
set(T52_THREAD_TESTS "ASLFootLink.*:ASLIMessages.*")

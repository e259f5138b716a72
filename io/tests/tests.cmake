# The host channel's tests own a loopback port between its close and the next listen, and the
# host program they start must find nobody else there: no other test program runs beside them.
set(T52_SERIAL_TESTS "UCSWin32Channel.*")

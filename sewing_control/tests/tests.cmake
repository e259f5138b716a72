# The tests that start threads: the events on a sewing controller thread, the published
# parameters of the helpers and the persistence manager's thread.
set(T52_THREAD_TESTS "SWCEventsTest.*:SWCHelperTest.*:SWCStoredConfigurationTest.*")

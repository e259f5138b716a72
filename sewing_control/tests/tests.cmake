# The tests that start threads: the events on a sewing controller thread, the published
# parameters of the helpers, the persistence manager's thread and the storage device manager's.
set(T52_THREAD_TESTS "SWCEventsTest.*:SWCHelperTest.*:SWCStoredConfigurationTest.*:SWCStoredSettingsTest.*:SWCExpSave.*")

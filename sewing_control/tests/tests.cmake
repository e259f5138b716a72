# The tests that start threads: the events on a sewing controller thread, the published
# parameters of the helpers, the persistence manager's thread and the storage device manager's,
# and the facade with its key code handler, its combination logic and the function chain on the
# sewing controller thread, and the combination suppliers beside a persistence manager.
set(T52_THREAD_TESTS "SWCStitchManager.*:SWCStarter.*:SWCEventsTest.*:SWCHelperTest.*:SWCStoredConfigurationTest.*:SWCStoredSettingsTest.*:SWCExpSave.*:SWCSewingController.*:SWCMachineFunctions.*:SWCFacadeModes.*:SWCFacadeRanges.*:SWCFacadeLimits.*:SWCFacadeSecuring.*:SWCFunctionChain.*:SWCSuppliers.*:SWCStitchSnapShot.*:SWCBusClient.*:SWCExport.*:SWCModeChanger.*:SWCRecordingRun.*:SWCMainDrive.*")

# The tests that start threads: the handles released on several threads, the published
# parameters, the persistence manager's thread and the controllers' own thread; the presser
# foot's stepper, measurement and commands on their threads; the foot recognition and the
# threader server on theirs.
set(T52_THREAD_TESTS "PCSStrategyRegistryTest.*:PCSSpringTest.*:PCSPressureSettingTest.*:PCSPressureControllerTest.*:PCSStoredStrategiesTest.*:*PCSRefusedStrategyTest.*:PFPStepperHandlerTest.*:PFPMeasureTest.*:PFPICommands.*:PFPControlUnitTest.*:PFPPressureTest.*:PFRRecognitionTest.*:PFRThreaderServerTest.*")

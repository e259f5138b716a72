# The tests that start threads: the handles released on several threads, the published
# parameters, the persistence manager's thread and the controllers' own thread; the presser
# foot's stepper, measurement and commands on their threads.
set(T52_THREAD_TESTS "PCSStrategyRegistryTest.*:PCSSpringTest.*:PCSPressureSettingTest.*:PCSPressureControllerTest.*:PCSStoredStrategiesTest.*:*PCSRefusedStrategyTest.*:PFPStepperHandlerTest.*:PFPMeasureTest.*:PFPICommands.*:PFPControlUnitTest.*:PFPPressureTest.*")

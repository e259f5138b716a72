# The tests that start threads: the handles released on several threads, the published
# parameters and the persistence manager's thread.
set(T52_THREAD_TESTS "PCSStrategyRegistryTest.*:PCSSpringTest.*:PCSStoredStrategiesTest.*:*PCSRefusedStrategyTest.*")

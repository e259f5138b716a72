# The tests that start threads: the foot link on its thread with the UART device's own thread,
# the foot's commands and composite commands on the link (scripted device and emulated foot),
# and the interface messages on their threads.
set(T52_THREAD_TESTS
    "ASLFootLink.*:ASLFootCommands.*:ASLEmulatedFoot.*:ASLIMessages.*:ASLFootComposites.*:ASLFootDownload.*:ASLEmulatedFootDownload.*:ASLSensorData.*:ASLSewWithZlt.*:States/ASLSewWithZltBlocking.*:ASLZltSensorTest.*:ASLConfigurations.*:ASLManager.*:ASLMode.*:ASLBusClient.*:States/ASLControllerTermination.*:ASLUpdateMode.*:Results/ASLUpdateModeFailedBox.*")

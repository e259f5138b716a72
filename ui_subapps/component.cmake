# The service scripts archive, and the setup screen's test scripts and the scripts the service
# screen lists, each packed from its folder of data/ into the data folder.
t52_pack_script_folder(servicescriptsstandard "the service scripts")
t52_pack_script_folder(testscripts "the setup test scripts")
t52_pack_script_folder(servicescripts "the service screen's scripts")

# The machine's start-up script archive.
t52_pack_script_folder(startupscripts "the start-up scripts")

# Makes the tests' scratch home, configuration and temporary folders afresh, empty:
#   cmake -DSCRATCH=FOLDER -P scratch_folders.cmake
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/home/.config" "${SCRATCH}/home/.local/share" "${SCRATCH}/home/.cache" "${SCRATCH}/tmp")

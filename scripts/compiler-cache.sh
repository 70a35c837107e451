# Sourced by the scripts that build (with $root set to the clone): compiles
# through ccache when the machine has it, so a fresh clone on a machine that
# has built the project before recompiles only what changed. Paths are hashed
# relative to the clone and without the working folder, so every clone shares
# the same objects.
if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
    export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi

# Sourced by the other scripts.
# configure SOURCE DIR ARGS...: configures DIR from SOURCE, with Ninja for a
# fresh build folder when it is installed (an existing folder keeps its generator).
configure() {
    local source=$1 dir=$2
    shift 2
    local generator=()
    if [[ ! -f "$dir/CMakeCache.txt" ]] && command -v ninja >/dev/null 2>&1; then
        generator=(-G Ninja)
    fi
    cmake -S "$source" -B "$dir" "${generator[@]}" "$@"
}

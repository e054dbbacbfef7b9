# Sourced by the scripts that pack a release: archives whose bytes depend on their files' contents and names only,
# never on when, by whom or under which umask they were made.
#   use_release_epoch BUILD_DIR          exports SOURCE_DATE_EPOCH: the release date that CMake wrote there
#   reproducible_zip ARCHIVE DIR FILE... packs DIR/FILE... (paths relative to DIR) into ARCHIVE
#   reproducible_tar_gz ARCHIVE DIR TOP  packs DIR/TOP, a folder, into ARCHIVE
# Every file gets the release's time and a fixed mode (0644, or 0755 where it was executable), the owner 0/0
# (tar), and its place in sorted order.

use_release_epoch() {
    SOURCE_DATE_EPOCH=$(cat "$1/release-epoch.txt")
    export SOURCE_DATE_EPOCH
}

# The files' modes and times, fixed in place: what zip records of them.
_reproducible_fix_files() {
    local file
    for file in "$@"; do
        if [ -x "$file" ]; then chmod 0755 "$file"; else chmod 0644 "$file"; fi
        touch -h -d "@$SOURCE_DATE_EPOCH" "$file"
    done
}

reproducible_zip() {
    local archive=$1 dir=$2
    shift 2
    : "${SOURCE_DATE_EPOCH:?use_release_epoch first}"
    local absolute
    absolute=$(realpath -m "$archive")
    rm -f "$absolute"
    (
        cd "$dir"
        _reproducible_fix_files "$@"
        # zip writes local times (TZ=UTC makes them the release's), -X leaves out the owner and the extra time
        # fields, -D the folders' own entries; the names go in sorted.
        printf '%s\n' "$@" | LC_ALL=C sort | TZ=UTC zip -q -X -D "$absolute" -@
    )
}

reproducible_tar_gz() {
    local archive=$1 dir=$2 top=$3
    : "${SOURCE_DATE_EPOCH:?use_release_epoch first}"
    # GNU tar: names sorted, owner and group root by number, one time, modes from the executable bit alone;
    # gzip -n keeps the archive's name and time out of its header.
    LC_ALL=C tar --create --format=gnu --directory="$dir" --sort=name --owner=0 --group=0 --numeric-owner \
        --mtime="@$SOURCE_DATE_EPOCH" --mode='u=rwX,go=rX,a-s' "$top" | gzip -9n >"$archive"
}

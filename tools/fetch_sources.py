#!/usr/bin/python3
"""Fetches Debian's sources of the libraries that are compiled into the driver.

Debian's binaries are built for Linux and cannot go into a UEFI image. This asks the machine's own
package sources for the source packages, unpacks each library's core into DESTINATION/<name> and
applies Debian's patches. It needs no privileges, and does nothing for a library that is there.
"""

import argparse
import fcntl
import re
import subprocess
import sys
import tarfile
import tempfile
from dataclasses import dataclass
from pathlib import Path


@dataclass(frozen=True)
class Library:
    name: str
    package: str
    core: str  # matches the paths to unpack


LIBRARIES = (
    Library("freetype", "freetype",
            r"LICENSE\.TXT|docs/FTL\.TXT|include/.*|src/(autofit|base|sfnt|smooth|truetype)/.*"),
    Library("libpng", "libpng1.6", r"LICENSE|png[a-z]*\.[ch]"),
    Library("zlib", "zlib", r"README|[a-z0-9]+\.[ch]"),
)


def output_of(*command):
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"{result.stderr}{command[0]} failed")
    return result.stdout


def debian_source_lists():
    """The machine's files that name Debian's archive, as {file name: text for source packages}."""
    entries = output_of("apt-get", "indextargets", "--no-release-info", "--format",
                        "$(COMPONENT) $(RELEASE) $(SOURCESENTRY)")
    release = re.search(r"^VERSION_CODENAME=(\w+)", Path("/etc/os-release").read_text(), re.M)[1]
    files = {Path(name) for name in re.findall(rf"^main {release} (.+):\d+$", entries, re.M)}
    return {file.name: re.sub(r"^(Types:\s*)?deb(?=\s)", r"\1deb-src", file.read_text(), flags=re.M)
            for file in files}


class SourceArchive:
    """apt with private lists of source packages, so that the machine's own state stays as it is."""

    def __init__(self, folder):
        for subfolder in ("parts", "lists/partial", "cache"):
            (folder / subfolder).mkdir(parents=True)
        for name, text in debian_source_lists().items():
            (folder / "parts" / name).write_text(text)
        self.options = [f"-oDir::Etc::SourceParts={folder / 'parts'}",
                        "-oDir::Etc::SourceList=/dev/null",
                        f"-oDir::State::Lists={folder / 'lists'}",
                        f"-oDir::Cache={folder / 'cache'}",
                        "-oAcquire::Retries=3"]
        output_of("apt-get", *self.options, "-qq", "update")

    def download(self, package, folder):
        """Tries the newest version first: a mirror may list a security update that it lacks."""
        listing = output_of("apt-cache", *self.options, "madison", package)
        versions = {line.split("|")[1].strip() for line in listing.splitlines()}
        errors = ""
        for attempt, version in enumerate(sorted(versions, key=natural_order, reverse=True)):
            target = folder / f"{package}-{attempt}"
            target.mkdir()
            result = subprocess.run(
                ["apt-get", *self.options, "-qq", "source", "--download-only",
                 f"{package}={version}"], cwd=target, capture_output=True, text=True)
            if result.returncode == 0:
                return target
            errors += result.stderr
        sys.exit(f"{errors}cannot download the source package {package}")


def natural_order(version):
    return [int(part) if part.isdigit() else part for part in re.split(r"(\d+)", version)]


def unpack(downloads, kind, pattern, destination):
    """Unpacks the matching files of the `kind` archive, without its top folder."""
    archive = next(file for file in downloads.glob(f"*.{kind}.tar.*") if file.suffix != ".asc")
    with tarfile.open(archive) as tar:
        for member in tar:
            path = member.name.partition("/")[2]
            if member.isfile() and re.fullmatch(pattern, path) and ".." not in Path(path).parts:
                (destination / path).parent.mkdir(parents=True, exist_ok=True)
                (destination / path).write_bytes(tar.extractfile(member).read())


def apply_patches(patches, pattern, tree):
    """Applies what Debian's patch series changes in the matching files."""
    series = patches / "series"
    names = re.findall(r"^[^#\s]+", series.read_text(), re.M) if series.exists() else []
    for name in names:
        sections = re.split(rb"^(?=--- .*\n\+\+\+ )", (patches / name).read_bytes(), flags=re.M)
        for section in sections[1:]:
            path = re.search(rb"^\+\+\+ [^/]*/(\S+)", section, re.M)[1].decode()
            if re.fullmatch(pattern, path):
                hunks = re.split(rb"^diff ", section, flags=re.M)[0]
                subprocess.run(["patch", "-p1", "--silent", "--force", "--no-backup-if-mismatch"],
                               cwd=tree, input=hunks, check=True)


def fetch(library, archive, scratch, destination):
    print(f"Fetching the sources of {library.name}", flush=True)
    downloads = archive.download(library.package, scratch)
    tree = downloads / "tree"
    unpack(downloads, "orig", library.core, tree)
    unpack(downloads, "debian", r"patches/.*", downloads)
    apply_patches(downloads / "patches", library.core, tree)
    tree.rename(destination / library.name)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("destination", type=Path)
    destination = parser.parse_args().destination.resolve()
    destination.mkdir(parents=True, exist_ok=True)

    # The native and the firmware build share the folder and may be configured at the same time.
    with open(destination / "lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        missing = [library for library in LIBRARIES if not (destination / library.name).exists()]
        if not missing:
            return
        with tempfile.TemporaryDirectory(dir=destination) as scratch:
            archive = SourceArchive(Path(scratch) / "apt")
            for library in missing:
                fetch(library, archive, Path(scratch), destination)


if __name__ == "__main__":
    main()

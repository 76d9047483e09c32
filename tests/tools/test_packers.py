"""The packers' handling of their sources, and their output as independent tools read it."""

import io
import re
import shutil
import subprocess
import sys
from pathlib import Path

import pytest
from PIL import Image

import hii_packages
import pack_skin
import pack_strings
import pack_volume
from build_step import BuildError
from forms.strings import StringTable, Verbatim
from pack_volume import DRIVER_FILE_GUID, SETUP_DATA_GUID
from qemu_launcher import FIRMWARE_BUILD

TOOLS = Path(pack_volume.__file__).parent


def entry(name, text, fixed_id=None, translation=""):
    comment = f"#. id: {fixed_id}\n" if fixed_id else ""
    return f'{comment}msgctxt "{name}"\nmsgid "{text}"\nmsgstr "{translation}"\n\n'


def compile_strings(folder, english, translated):
    (folder / "en-US.po").write_text('msgid ""\nmsgstr ""\n"Language: en-US\\n"\n\n' + english)
    for language in hii_packages.LANGUAGES.keys() - {hii_packages.SOURCE_LANGUAGE}:
        (folder / f"{language}.po").write_text(translated)
    return pack_strings.compile_catalogues(folder)


def test_strings_keep_fixed_ids_in_every_language(tmp_path):
    english = entry("Free", 'a\\r\\n"\n"\\x1b[0m') + entry("Yes", "Yes", fixed_id=5)
    free = entry("Free", "a\\r\\n\\x1b[0m", translation="b\\r\\n\\x1b[0m")
    ids, packages = compile_strings(tmp_path, english, free + entry("Yes", "Yes", translation="Oui"))

    def block(text):
        return b"\x14" + (text + "\0").encode("utf-16-le")

    assert ids == {"Yes": 5, "Free": 6}
    assert len(packages) == len(hii_packages.LANGUAGES)
    skip_three = b"\x21\x03\x00"
    blocks = block("Français") + skip_three + block("Oui") + block("b\r\n\x1b[0m") + b"\0"
    assert packages[1][46:] == b"fr-FR\0" + blocks


@pytest.mark.parametrize("english, translated, message", [
    (entry("A", "a", 7) + entry("B", "b", 7), "", "en-US.po:10: id 7 belongs to A"),
    (entry("A", "a") + entry("A", "b"), "", "used twice"),
    (entry("A", "a", 1), "", "reserved"),
    ('msgctxt "A"\nmsgid "a"\n' + entry("B", "b"), "", "has no msgstr"),
    (entry("A", "a"), entry("A", "a", translation="\U0001F600"), "UCS-2"),
    (entry("A", "a"), "", "'a' has no translation"),
    (entry("A", "a"), entry("A", "a"), "'a' has no translation"),
    (entry("A", "a") + entry("B", "b") + entry("C", "c"), entry("B", "b", translation="p"),
     "'a', 'c' have no translation"),
    (entry("A", "new"), entry("A", "old", translation="vieux"), "has changed to 'new'"),
    (entry("A", "%d of %s"), entry("A", "%d of %s", translation="%s : %d"), "format specifiers"),
    (entry("A", "a"), entry("Gone", "g", translation="p"), "no English string Gone"),
])
def test_faulty_catalogues_are_refused(tmp_path, english, translated, message):
    with pytest.raises(BuildError, match=message):
        compile_strings(tmp_path, english, translated)


def test_a_form_text_equal_to_a_verbatim_one_still_needs_its_translations(tmp_path):
    table = StringTable()
    assert table.id_of(Verbatim("Standard")) != table.id_of("Standard")
    for language in hii_packages.LANGUAGES.keys() - {hii_packages.SOURCE_LANGUAGE}:
        (tmp_path / f"{language}.po").write_text("")
    with pytest.raises(BuildError, match="'Standard' has no translation"):
        table.packages(tmp_path)


@pytest.mark.parametrize("second", ["7-other.svg", "8-first.svg", "Unnumbered.svg"])
def test_clashing_or_misnamed_skin_images_are_refused(tmp_path, second):
    for name in ("7-first.svg", second):
        (tmp_path / name).touch()
    with pytest.raises(BuildError):
        pack_skin.find_images(tmp_path)


def test_a_png_picture_of_the_post_screen_fails_the_volume(tmp_path):
    (tmp_path / "square.svg").write_text(
        '<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="4"'
        ' fill="red"/></svg>')
    # A picture that the toolkit reads may be a PNG; the boot logo may not.
    index = tmp_path / "index.txt"
    index.write_text("# pictures\n"
                     "11111111-2222-3333-4444-555555555555 png square.svg\n"
                     "7bb28b99-61bb-11d5-9a5d-0090273fc14d png square.svg\n")
    volume = tmp_path / "setup.fv"
    command = [sys.executable, TOOLS / "pack_volume.py", volume, "--images", index]
    result = subprocess.run(command, capture_output=True, text=True)
    assert result.returncode == 1
    assert result.stderr == (
        f"error: {index}:3: POST cannot decode square.svg stored as png, a PNG file: "
        "BOOT_LOGO_FILE_GUID is a picture of the POST screen, which must be bmp or baseline jpeg\n")
    assert not volume.exists()

    index.write_text(index.read_text().replace("d png", "d jpeg"))
    subprocess.run(command, check=True)
    assert volume.exists()


def saved(image_format, **options):
    output = io.BytesIO()
    Image.new("RGB", (40, 24), "teal").save(output, image_format, **options)
    return output.getvalue()


@pytest.mark.parametrize("picture, fault", [
    (saved("bmp"), None),
    (saved("jpeg"), None),
    (saved("jpeg", exif=Image.Exif(), comment=b"\xff\xc2 in a comment"), None),
    (saved("jpeg", progressive=True), "a progressive JPEG file"),
    (saved("jpeg")[:2] + b"\xff\xc3\x00\x02" + saved("jpeg")[2:], "frame type C3, not baseline"),
    (saved("jpeg")[:20], "a JPEG file without a frame header"),
    (saved("png"), "a PNG file"),
    (saved("gif"), "neither a BMP nor a JPEG file"),
])
def test_pictures_of_the_post_screen_are_bmp_or_baseline_jpeg(picture, fault):
    found = pack_volume.post_picture_fault(picture)
    assert found == fault if fault is None else fault in found


def test_the_driver_is_a_boot_service_driver_without_imports():
    command = ["x86_64-w64-mingw32-objdump", "-p", FIRMWARE_BUILD / "ZeltSetup.efi"]
    headers = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    assert "PE32+" in headers and "EFI boot service driver" in headers
    assert re.search(r"name: \[.*\]: HII\b", headers)
    assert "DLL Name" not in headers


def test_uefitool_parses_the_volume(tmp_path):
    volume = shutil.copy(FIRMWARE_BUILD / "setup.fv", tmp_path)
    result = subprocess.run(["UEFIExtract", volume, "report"], capture_output=True, text=True)
    # Only a whole flash image has the top file, with the reset vector.
    complaints = [line for line in result.stdout.splitlines() if "Volume Top File" not in line]
    assert (result.returncode, complaints) == (0, [])
    report = (tmp_path / "setup.fv.report.txt").read_text()
    for expected in (DRIVER_FILE_GUID, "PE32 image", SETUP_DATA_GUID):
        assert expected in report

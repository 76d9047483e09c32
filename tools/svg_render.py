"""Turns SVG artwork into the bitmap formats that the driver decodes."""

import io
import subprocess

from build_step import BuildError

_PILLOW_OPTIONS = {
    "bmp": {},
    "jpeg": {"quality": 92, "subsampling": "4:2:0"},  # baseline
}
FORMATS = ("png", *_PILLOW_OPTIONS)


def render(path, image_format="png"):
    """The picture at its own width and height. BMP (24-bit) and JPEG get a black background."""
    result = subprocess.run(["rsvg-convert", "--format=png", path], capture_output=True)
    if result.returncode != 0:
        raise BuildError(f"{path}: {result.stderr.decode().strip()}")
    if image_format == "png":
        return result.stdout

    from PIL import Image  # slow to import, and most artwork does not need it

    picture = Image.open(io.BytesIO(result.stdout)).convert("RGBA")
    flat = Image.alpha_composite(Image.new("RGBA", picture.size, "black"), picture)
    output = io.BytesIO()
    flat.convert("RGB").save(output, image_format, **_PILLOW_OPTIONS[image_format])
    return output.getvalue()

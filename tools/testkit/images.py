"""A screenshot as the tests read it: an RGB image (Pillow's) with the few questions asked of it.

    image = Image.from_bytes(data)            # any format Pillow reads: ImageMagick's PPM, a PNG
    image.pixel(x, y)                         # (r, g, b)
    image.count(GOLD, (x, y, w, h), tolerance=8)
    image.bounds(DEPLOY_GREEN, box)           # (x0, y0, x1, y1), edges included
    image.region(box)                         # to compare one area of two screenshots
    image.changed_pixels(other, box)          # how many pixels of an area two screenshots differ in

Boxes are (x, y, w, h) in the image's pixels, cut to the image where they reach past its edges."""

import io

from PIL import Image as PillowImage
from PIL import ImageChops


def near(actual, expected, tolerance=2):
    return all(abs(a - e) <= tolerance for a, e in zip(actual, expected))


class Image:
    """An RGB screenshot."""

    def __init__(self, picture):
        self.picture = picture.convert("RGB")
        self.width, self.height = self.picture.size

    @classmethod
    def from_bytes(cls, data):
        return cls(PillowImage.open(io.BytesIO(data)))

    @classmethod
    def from_rgb(cls, width, height, data):
        """An image of raw RGB bytes, row by row."""
        return cls(PillowImage.frombytes("RGB", (width, height), data))

    @classmethod
    def open(cls, path):
        with PillowImage.open(path) as picture:
            return cls(picture)

    def pixel(self, x, y):
        return self.picture.getpixel((x, y))

    def _crop(self, box):
        x0, y0, w, h = box or (0, 0, self.width, self.height)
        left, top = max(0, x0), max(0, y0)
        return self.picture.crop((left, top, max(left, min(self.width, x0 + w)), max(top, min(self.height, y0 + h)))), \
            (left, top)

    def _mask(self, color, box, tolerance):
        """The pixels of `box` within `tolerance` of `color` in every channel, as 255 in a one-channel image."""
        area, origin = self._crop(box)
        channels = [band.point(lambda v, c=c: 255 if abs(v - c) <= tolerance else 0)
                    for band, c in zip(area.split(), color)]
        mask = ImageChops.darker(ImageChops.darker(channels[0], channels[1]), channels[2])
        return mask, origin

    def count(self, color, box=None, tolerance=0):
        """How many pixels of `box` (the whole image by default) are within `tolerance` of `color`."""
        mask, _ = self._mask(color, box, tolerance)
        return mask.histogram()[255]

    def bounds(self, color, box=None, tolerance=0):
        """The smallest (x0, y0, x1, y1), edges included, holding every pixel of `box` near `color`; None if none is."""
        mask, (left, top) = self._mask(color, box, tolerance)
        found = mask.getbbox()
        if not found:
            return None
        x0, y0, x1, y1 = found
        return left + x0, top + y0, left + x1 - 1, top + y1 - 1

    def mask(self, color, box=None, tolerance=0):
        """Which pixels of `box` are within `tolerance` of `color` (255) and which are not (0), as bytes: to compare
        what is drawn in that colour across two screenshots, whatever shows behind it."""
        return self._mask(color, box, tolerance)[0].tobytes()

    def region(self, box):
        """The raw pixels of `box`, to compare one area of two screenshots."""
        return self._crop(box)[0].tobytes()

    def changed_pixels(self, other, box):
        """How many pixels of `box` differ between this screenshot and `other`."""
        difference = ImageChops.difference(self._crop(box)[0], other._crop(box)[0]).convert("L")
        return sum(difference.point(lambda v: 255 if v else 0).histogram()[255:])

    def save(self, path):
        """Saves the image; the format follows the name's extension (.png, .ppm)."""
        self.picture.save(path)


def rgba_pixels(path):
    """The pixels of an image file (a PNG) as [(r, g, b, a)], row by row."""
    with PillowImage.open(path) as picture:
        return list(picture.convert("RGBA").getdata())


def save_rgba(path, size, data):
    """Saves raw RGBA bytes of `size` (width, height) as an image file (PNG for a .png name)."""
    PillowImage.frombytes("RGBA", size, data).save(path)

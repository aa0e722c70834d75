#!/usr/bin/env python3
# Compares the pictures of two GIF files with an independent decoder: every frame of a
# multiple-image file is drawn at its place on the screen. Prints "W H FRAMES" for each file;
# exit 0 when both hold the same colour index at every pixel, 1 when not, 77 without the
# decoder.
# Usage: gif_same_picture.py A.gif B.gif
import sys

try:
    from PIL import GifImagePlugin, Image, ImageSequence
except ImportError:
    sys.exit(77)

# Frames that share the global colour table stay colour indexes.
GifImagePlugin.LOADING_STRATEGY = GifImagePlugin.LoadingStrategy.RGB_AFTER_DIFFERENT_PALETTE_ONLY


def picture(path):
    with Image.open(path) as im:
        canvas = None
        frames = 0
        for frame in ImageSequence.Iterator(im):
            frames += 1
            # The frame's own rectangle: PIL composites later frames; take the whole canvas
            # of the last one, which holds every frame drawn so far.
            canvas = frame.copy()
        print(im.size[0], im.size[1], frames, canvas.mode)
        return canvas.mode, canvas.tobytes()


def main():
    a, b = picture(sys.argv[1]), picture(sys.argv[2])
    sys.exit(0 if a == b else 1)


if __name__ == "__main__":
    main()

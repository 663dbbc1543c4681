#!/usr/bin/env python3
"""Renders the Android launcher icons from the app's two-layer SVG icon.

    android_icons.py --source assets/src/icon/app_icon.svg --out DIR

The source is a 108x108 canvas with a group id="background" (full bleed) and a group
id="foreground" (inside the central circle of diameter 66). Written under DIR, as Android
resource folders, for each density mdpi, hdpi, xhdpi, xxhdpi and xxxhdpi:

    mipmap-<density>/ic_launcher.png             square icon, 48 dp: the central 72x72 of both layers
    mipmap-<density>/ic_launcher_round.png       the same inside a circle, transparent outside
    mipmap-<density>/ic_launcher_foreground.png  the adaptive icon's front layer, 108 dp
    mipmap-<density>/ic_launcher_background.png  its back layer, 108 dp

The adaptive icon's XML that puts the two layers together lives with the app's own resources
(android/app/src/main/res/mipmap-anydpi-v26). Any failure is reported with the file it concerns
and a non-zero exit.
"""
import argparse
import copy
import os
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

SVG_NS = 'http://www.w3.org/2000/svg'
CANVAS = 108
SAFE = 72          # what a square or round icon shows of the canvas
ICON_DP = 48
LAYER_DP = 108
DENSITIES = (('mdpi', 1.0), ('hdpi', 1.5), ('xhdpi', 2.0), ('xxhdpi', 3.0), ('xxxhdpi', 4.0))


class IconError(Exception):
    pass


def load(source):
    ET.register_namespace('', SVG_NS)
    try:
        root = ET.parse(source).getroot()
    except (OSError, ET.ParseError) as e:
        raise IconError(f'{source}: cannot read the SVG: {e}')
    if root.tag != f'{{{SVG_NS}}}svg':
        raise IconError(f'{source}: not an SVG document')
    view = root.get('viewBox', '').split()
    if view != ['0', '0', str(CANVAS), str(CANVAS)]:
        raise IconError(f'{source}: the viewBox must be "0 0 {CANVAS} {CANVAS}", not "{root.get("viewBox")}"')
    for layer in ('background', 'foreground'):
        if not any(child.get('id') == layer for child in root):
            raise IconError(f'{source}: no top-level group id="{layer}"')
    return root


def variant(root, keep, view_box, round_clip=False):
    """The SVG text with only the `keep` layers, shown through `view_box`."""
    doc = copy.deepcopy(root)
    for child in list(doc):
        if child.get('id') in ('background', 'foreground') and child.get('id') not in keep:
            doc.remove(child)
    doc.set('viewBox', view_box)
    if round_clip:
        defs = doc.find(f'{{{SVG_NS}}}defs')
        if defs is None:
            defs = ET.SubElement(doc, f'{{{SVG_NS}}}defs')
        clip = ET.SubElement(defs, f'{{{SVG_NS}}}clipPath', {'id': 'launcher-round'})
        ET.SubElement(clip, f'{{{SVG_NS}}}circle',
                      {'cx': str(CANVAS / 2), 'cy': str(CANVAS / 2), 'r': str(SAFE / 2)})
        group = ET.Element(f'{{{SVG_NS}}}g', {'clip-path': 'url(#launcher-round)'})
        for child in list(doc):
            if child.get('id') in ('background', 'foreground'):
                doc.remove(child)
                group.append(child)
        doc.append(group)
    return ET.tostring(doc, encoding='unicode')


def render(tool, svg_text, size, target):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    partial = target + '.partial'
    result = subprocess.run([tool, '--format=png', f'--width={size}', f'--height={size}',
                             '--output', partial], input=svg_text.encode('utf-8'), capture_output=True)
    if result.returncode != 0 or not os.path.isfile(partial):
        message = result.stderr.decode('utf-8', 'replace').strip() or f'exit {result.returncode}'
        raise IconError(f'{target}: rsvg-convert failed: {message}')
    os.replace(partial, target)


def main(argv):
    parser = argparse.ArgumentParser(description='Renders the Android launcher icons from the app icon SVG.')
    parser.add_argument('--source', required=True, help='the two-layer icon SVG')
    parser.add_argument('--out', required=True, help='the resource folder to write the mipmap folders into')
    args = parser.parse_args(argv)
    prog = os.path.basename(sys.argv[0])
    tool = shutil.which('rsvg-convert')
    if tool is None:
        print(f'{prog}: rsvg-convert not found (install librsvg2-bin)', file=sys.stderr)
        return 1
    try:
        root = load(args.source)
        inset = (CANVAS - SAFE) // 2
        cropped = f'{inset} {inset} {SAFE} {SAFE}'
        whole = f'0 0 {CANVAS} {CANVAS}'
        pictures = {
            'ic_launcher': (variant(root, ('background', 'foreground'), cropped), ICON_DP),
            'ic_launcher_round': (variant(root, ('background', 'foreground'), cropped, round_clip=True), ICON_DP),
            'ic_launcher_foreground': (variant(root, ('foreground',), whole), LAYER_DP),
            'ic_launcher_background': (variant(root, ('background',), whole), LAYER_DP),
        }
        for density, scale in DENSITIES:
            folder = os.path.join(args.out, f'mipmap-{density}')
            for name, (svg_text, dp) in pictures.items():
                render(tool, svg_text, round(dp * scale), os.path.join(folder, name + '.png'))
    except IconError as e:
        print(f'{prog}: {e}', file=sys.stderr)
        return 1
    except OSError as e:
        print(f'{prog}: {e.filename or args.out}: {e.strerror}', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))

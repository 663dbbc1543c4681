"""Command line and rsvg-convert rendering shared by the art generators.

Every generator is run as `generate.py --out WORK`, draws its pictures as SVG text and turns
them into PNG files with rsvg-convert, several at a time: every picture at 1x under WORK and
at twice the pixels under WORK/2x (same names), for screens finer than one pixel per unit.
"""
import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys

# The art sets beside 1x: (scale, folder under WORK).
SCALE_SETS = ((2, '2x'),)


def command_line(description, out_help):
    """The parser every generator starts from: --out WORK is required."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument('--out', required=True, help=out_help)
    return parser


def find_rsvg():
    return shutil.which('rsvg-convert')


def convert(tool, png_path, svg_path=None, svg_text=None, zoom=1):
    """Renders one SVG file (or SVG text through stdin) to png_path, zoom times its size.
    Returns None on success, else (exit code, what rsvg-convert said)."""
    command = [tool, '--format=png', '--output', png_path]
    if zoom != 1:
        command += [f'--zoom={zoom}']
    if svg_path is not None:
        command.append(svg_path)
    result = subprocess.run(command, input=None if svg_text is None else svg_text.encode('utf-8'),
                            capture_output=True)
    if result.returncode != 0 or not os.path.isfile(png_path):
        return result.returncode, result.stderr.decode('utf-8', 'replace').strip()
    return None


def parallel(function, tasks, workers=None):
    """function(task) for every task on a few threads; the non-empty results, in task order."""
    workers = workers or min(8, os.cpu_count() or 1)
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        return [r for r in pool.map(function, tasks) if r]


def run(prog, group, out, collect, keep=None):
    """The whole run of a generator whose collect() gives (folder, stem, svg) jobs (keep, if
    given, picks some of them): writes each SVG to OUT/svg/<group>/<folder>/<stem>.svg,
    renders it to OUT/<folder>/<stem>.png and reports every failure as `prog: ...`.
    Returns the exit code."""
    tool = find_rsvg()
    if tool is None:
        print(f'{prog}: rsvg-convert not found (install librsvg2-bin)', file=sys.stderr)
        return 1
    try:
        jobs = collect()
    except RuntimeError as e:
        print(f'{prog}: {e}', file=sys.stderr)
        return 1
    if keep is not None:
        jobs = [job for job in jobs if keep(job)]

    tasks = []
    for folder, stem, svg in jobs:
        out_dir = os.path.join(out, folder)
        svg_dir = os.path.join(out, 'svg', group, folder.replace('/', '_'))
        os.makedirs(out_dir, exist_ok=True)
        os.makedirs(svg_dir, exist_ok=True)
        svg_path = os.path.join(svg_dir, stem + '.svg')
        with open(svg_path, 'w', encoding='utf-8', newline='\n') as f:
            f.write(str(svg))
        tasks.append((svg_path, os.path.join(out_dir, stem + '.png'), 1))
        for scale, set_folder in SCALE_SETS:
            scaled_dir = os.path.join(out, set_folder, folder)
            os.makedirs(scaled_dir, exist_ok=True)
            tasks.append((svg_path, os.path.join(scaled_dir, stem + '.png'), scale))
    # The biggest pictures first, so that no long one starts last.
    tasks.sort(key=lambda task: -task[2])

    def render(task):
        svg_path, png_path, zoom = task
        failure = convert(tool, png_path, svg_path=svg_path, zoom=zoom)
        if failure is None:
            return None
        code, message = failure
        return f'{svg_path}: rsvg-convert failed: {message or code}'

    errors = parallel(render, tasks, os.cpu_count() or 2)
    for error in errors:
        print(f'{prog}: {error}', file=sys.stderr)
    return 1 if errors else 0

"""The text tables of assets/src/lang: one "key = text" file per language. English is complete;
every other table falls back to it key by key."""
import os

LANG_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'lang'))

# The order of the options dialog's language choice; English first.
CODES = ['en', 'de', 'es', 'fr', 'it', 'pt', 'ru']


def parse(text, where):
    """{key: text} from a table's text; "~" becomes a no-break space. Raises RuntimeError naming
    the file and line of anything that is not a comment, a blank or "key = text"."""
    table = {}
    for number, line in enumerate(text.splitlines(), 1):
        line = line.strip()
        if not line or line.startswith('#'):
            continue
        key, sep, value = line.partition('=')
        key, value = key.strip(), value.strip()
        if not sep or not key or not value:
            raise RuntimeError(f'{where}:{number}: expected "key = text"')
        if key in table:
            raise RuntimeError(f'{where}:{number}: {key} is given twice')
        table[key] = value.replace('~', '\u00a0')
    return table


def load(code):
    path = os.path.join(LANG_DIR, code + '.txt')
    try:
        with open(path, encoding='utf-8') as f:
            return parse(f.read(), path)
    except (OSError, UnicodeDecodeError) as e:
        raise RuntimeError(f'{path}: {e}')


class Table:
    """A language's texts with the English ones behind them."""

    def __init__(self, code):
        self.code = code
        self.english = load('en')
        own = self.english if code == 'en' else load(code)
        unknown = sorted(set(own) - set(self.english))
        if unknown:
            raise RuntimeError(f'{code}.txt: keys English does not have: {", ".join(unknown)}')
        self.texts = dict(self.english, **own)

    def __getitem__(self, key):
        if key not in self.texts:
            raise RuntimeError(f'no text "{key}" in en.txt')
        return self.texts[key]


def tables():
    return [Table(code) for code in CODES]

// Which paths of a zip or a dropped folder the page puts below a folder: none that would
// leave it or that names nothing; a DOS zip's backslashes separate names.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {namesOf} from '../folder_files.js';

test('a path reaches only places below its folder', () => {
  const cases = [
    ['VIQ/VIQ.COM', ['VIQ', 'VIQ.COM']],
    ['VIQ\\VIQ_VIEW.DAT', ['VIQ', 'VIQ_VIEW.DAT']],
    ['GAMES/', ['GAMES']],
    ['NOTES.TXT', ['NOTES.TXT']],
    ['../EVIL.TXT', null],
    ['VIQ/../../EVIL.TXT', null],
    ['..\\EVIL.TXT', null],
    ['/etc/passwd', null],
    ['C:/AUTOEXEC.BAT', null],
    ['C:AUTOEXEC.BAT', null],
    ['VIQ//VIQ.COM', null],
    ['./VIQ.COM', null],
    ['', null],
    ['VIQ/VIQ\u0000.COM', null],
  ];
  for (const [path, names] of cases) assert.deepEqual(namesOf(path), names, `expected ${JSON.stringify(names)} for ${JSON.stringify(path)}`);
});

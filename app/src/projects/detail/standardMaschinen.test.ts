import { describe, expect, test } from 'vitest';
import type { DefaultMachine } from '../store/typen';
import { maschineUmschalten, type OrgMaschine } from './standardMaschinen';

const bagger: OrgMaschine = { id: 'b', name: 'Bagger', options: null };
const kran: OrgMaschine = { id: 'k', name: 'Kran', options: ['30 m', '45 m'] };
const e = (m: OrgMaschine, option: string | null = null): DefaultMachine => ({ machineId: m.id, machineName: m.name, option });

describe('default machines', () => {
  test.each([
    ['adds a machine to an empty list', null, bagger, null, [e(bagger)]],
    ['removes it when picked again; an empty list is stored as null', [e(bagger)], bagger, null, null],
    ['keeps the others in order', [e(bagger), e(kran, '30 m')], bagger, null, [e(kran, '30 m')]],
    ['adds a machine with its chosen option', [e(bagger)], kran, '45 m', [e(bagger), e(kran, '45 m')]],
    ['another option replaces the stored one', [e(kran, '30 m'), e(bagger)], kran, '45 m', [e(bagger), e(kran, '45 m')]],
    ['the same option again removes it', [e(kran, '45 m'), e(bagger)], kran, '45 m', [e(bagger)]],
    ['an option sent for a machine without options is dropped', null, bagger, '30 m', [e(bagger)]],
  ] as const)('%s', (_n, liste, maschine, option, erwartet) => {
    expect(maschineUmschalten(liste === null ? null : [...liste], maschine, option)).toEqual(erwartet === null ? null : [...erwartet]);
  });
});

import { describe, expect, it } from 'vitest';
import { qrBildAdresse } from './zweiterFaktor';

const SVG = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 29 29"><path fill="#000" d="M0 0h7v7H0z"/></svg>';
const alsBild = (svg: string) => `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;

describe('qrBildAdresse', () => {
  it.each([
    ['raw SVG in the address the client builds (the "#" would end a plain address)', `data:image/svg+xml;utf-8,${SVG}`],
    ['percent-encoded SVG', `data:image/svg+xml;utf-8,${encodeURIComponent(SVG)}`],
    ['SVG behind an XML prologue', `data:image/svg+xml;utf-8,<?xml version="1.0"?>${SVG}`],
    ['bare SVG', SVG],
  ])('%s', (_name, qr) => {
    expect(qrBildAdresse(qr)).toBe(alsBild(SVG));
  });

  it.each([null, '', 'data:image/svg+xml;utf-8,', 'data:image/png;base64,iVBORw0KGgo=', 'data:image/svg+xml;utf-8,%E0%A4%A'])(
    'nothing to draw from %s',
    (qr) => {
      expect(qrBildAdresse(qr)).toBeNull();
    },
  );
});

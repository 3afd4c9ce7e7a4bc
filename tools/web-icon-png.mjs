// Packs size x size raw red, green, blue and alpha bytes as a PNG, with
// node's own zlib (the browser build has no PNG library of its host):
//   node tools/web-icon-png.mjs IN.rgba SIZE OUT.png
import fs from 'node:fs';
import zlib from 'node:zlib';

const [input, sizeText, output] = process.argv.slice(2);
const size = Number(sizeText);
const rgba = fs.readFileSync(input);
if (!(size >= 16 && size <= 1024) || rgba.length !== size * size * 4) {
  console.error(`web-icon-png: ${input} is not ${sizeText}x${sizeText} pixels of 4 bytes`);
  process.exit(1);
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

const header = Buffer.alloc(13);
header.writeUInt32BE(size, 0);
header.writeUInt32BE(size, 4);
header[8] = 8;  // bits per channel
header[9] = 6;  // red, green, blue, alpha
// Each row starts with its filter byte: 0, none.
const rows = Buffer.alloc(size * (size * 4 + 1));
for (let y = 0; y < size; ++y) rgba.copy(rows, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
fs.writeFileSync(output, Buffer.concat([
  Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
  chunk('IHDR', header),
  chunk('IDAT', zlib.deflateSync(rows, { level: 9 })),
  chunk('IEND', Buffer.alloc(0)),
]));

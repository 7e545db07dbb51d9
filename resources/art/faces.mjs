// The face set of the chat: 104 faces, numbered 0 to 103, each the combination of one of eight
// eye shapes (number / 13) and one of thirteen mouths (number % 13). Writes, into the folder
// given as the first argument, NN.svg (the still face) and NN-F.svg (the frames of the animated
// one: rest, a small hop, rest, a blink). scripts/draw-pictures renders them; the names the face
// panel shows as tool tips follow the same two lists (resources/pages/facePanel.html).
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const INK = '#5b3a1a';
const SKIN = '#ffcc4d';
const EDGE = '#e0a526';
const RED = '#e64340';
const BLUE = '#1a8cff';

const dot = (x, y, r = 3.2) => `<circle cx="${x}" cy="${y}" r="${r}" fill="${INK}"/>`;
const line = (d, w = 2.6, c = INK) =>
  `<path d="${d}" fill="none" stroke="${c}" stroke-width="${w}" stroke-linecap="round" stroke-linejoin="round"/>`;
const star = (x, y) => {
  const pts = [];
  for (let i = 0; i < 10; i++) {
    const r = i % 2 ? 2.4 : 5.5;
    const a = (Math.PI / 5) * i - Math.PI / 2;
    pts.push(`${(x + r * Math.cos(a)).toFixed(2)},${(y + r * Math.sin(a)).toFixed(2)}`);
  }
  return `<polygon points="${pts.join(' ')}" fill="${RED}"/>`;
};
const heart = (x, y) =>
  `<path d="M${x} ${y + 4} C${x - 7} ${y - 1} ${x - 4} ${y - 7} ${x} ${y - 3} C${x + 4} ${y - 7} ${x + 7} ${y - 1} ${x} ${y + 4} Z" fill="${RED}"/>`;

// Eyes at x 17 and 31, y 19.
const EYES = [
  () => dot(17, 19) + dot(31, 19),
  () => line('M13 20 q4 -4.5 8 0') + line('M27 20 q4 -4.5 8 0'),
  () => dot(17, 19) + line('M27 19.5 h8'),
  () => star(17, 19) + star(31, 19),
  () => heart(17, 19) + heart(31, 19),
  () => dot(17, 19) + dot(31, 19) + `<path d="M14 23 q-2 4 0 6 q2 -2 0 -6 z" fill="${BLUE}" stroke="${BLUE}" stroke-width="1.5"/>`,
  () => line('M14 16 l6 6 M20 16 l-6 6', 2.2) + line('M28 16 l6 6 M34 16 l-6 6', 2.2),
  () => `<path d="M10 16 h28 v3 q0 6 -6 6 h-3 q-4 0 -5 -5 q-1 5 -5 5 h-3 q-6 0 -6 -6 z" fill="#333333"/>`,
];
const BLINK = () => line('M13.5 19.5 h7') + line('M27.5 19.5 h7');

const MOUTHS = [
  () => line('M15 29 q9 8 18 0'),
  () => `<path d="M14 28 h20 q0 11 -10 11 q-10 0 -10 -11 z" fill="#8b3a2b"/>`,
  () => `<rect x="14" y="28" width="20" height="8" rx="4" fill="#ffffff" stroke="${INK}" stroke-width="2"/>`,
  () => line('M15 29 q9 7 18 0') + `<path d="M21 32 h6 v3 q-3 4 -6 0 z" fill="${RED}"/>`,
  () => `<ellipse cx="24" cy="32" rx="4" ry="5" fill="#8b3a2b"/>`,
  () => line('M18 33 q6 -4 12 0'),
  () => line('M22 28 q4 1.5 0 3 q4 1.5 0 3', 2.2),
  () => `<circle cx="24" cy="32" r="2.4" fill="none" stroke="${INK}" stroke-width="2.2"/>`,
  () => line('M15 31 q3 -3 6 0 q3 3 6 0 q3 -3 6 0'),
  () => line('M15 35 q9 -8 18 0'),
  () => `<rect x="14" y="28" width="20" height="8" rx="2" fill="#ffffff" stroke="${INK}" stroke-width="2"/>` +
        line('M19 28 v8 M24 28 v8 M29 28 v8', 1.4),
  () => line('M18 31 q8 4 14 -4'),
  () => line('M17 31 h14'),
];

function face(n, { hop = 0, blink = false } = {}) {
  const eyes = blink && Math.floor(n / 13) !== 7 ? BLINK() : EYES[Math.floor(n / 13)]();
  return `<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">
<g transform="translate(0 ${-hop})">
<circle cx="24" cy="24.5" r="20.5" fill="${SKIN}" stroke="${EDGE}" stroke-width="2"/>
${eyes}
${MOUTHS[n % 13]()}
</g>
</svg>
`;
}

const out = process.argv[2];
if (!out) {
  console.error('faces.mjs: give the folder to write into');
  process.exit(1);
}
mkdirSync(out, { recursive: true });
const frames = [{}, { hop: 2 }, {}, { blink: true }];
for (let n = 0; n < EYES.length * MOUTHS.length; n++) {
  writeFileSync(path.join(out, `${n}.svg`), face(n));
  frames.forEach((f, i) => writeFileSync(path.join(out, `${n}-${i}.svg`), face(n, f)));
}

#!/usr/bin/env node
// Writes the workstation's three notification sounds into resources/sounds/ as 16-bit mono WAV.
// Each is a few soft sine notes with a short fade in and a longer fade out, so they are quiet,
// distinct and the same bytes on every run: node scripts/make-sounds.mjs
import { writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const rate = 22050;
const out = join(dirname(fileURLToPath(import.meta.url)), '..', 'resources', 'sounds');

// notes: [frequency in Hz, start in s, length in s]
function render(notes, seconds, volume) {
  const samples = new Float64Array(Math.round(seconds * rate));
  for (const [frequency, start, length] of notes) {
    const first = Math.round(start * rate);
    const count = Math.round(length * rate);
    for (let i = 0; i < count && first + i < samples.length; i++) {
      const t = i / rate;
      const attack = Math.min(1, t / 0.01);
      const release = Math.exp((-4 * t) / length);
      // A quiet octave above softens the pure tone into a bell-like one.
      const tone = Math.sin(2 * Math.PI * frequency * t) + 0.25 * Math.sin(4 * Math.PI * frequency * t);
      samples[first + i] += volume * attack * release * tone;
    }
  }
  return samples;
}

function wav(samples) {
  const data = Buffer.alloc(samples.length * 2);
  samples.forEach((value, i) => {
    const clipped = Math.max(-1, Math.min(1, value));
    data.writeInt16LE(Math.round(clipped * 32767), i * 2);
  });
  const header = Buffer.alloc(44);
  header.write('RIFF', 0);
  header.writeUInt32LE(36 + data.length, 4);
  header.write('WAVE', 8);
  header.write('fmt ', 12);
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20); // PCM
  header.writeUInt16LE(1, 22); // mono
  header.writeUInt32LE(rate, 24);
  header.writeUInt32LE(rate * 2, 28);
  header.writeUInt16LE(2, 32);
  header.writeUInt16LE(16, 34);
  header.write('data', 36);
  header.writeUInt32LE(data.length, 40);
  return Buffer.concat([header, data]);
}

const sounds = {
  // The connection dropped: two falling notes.
  'offline.wav': render([[659.25, 0, 0.35], [440.0, 0.22, 0.5]], 0.8, 0.35),
  // A player waits: three rising notes.
  'hasPlayer.wav': render([[523.25, 0, 0.3], [659.25, 0.12, 0.3], [783.99, 0.24, 0.45]], 0.75, 0.3),
  // A message: one short high note.
  'message.wav': render([[987.77, 0, 0.18]], 0.25, 0.3),
};
for (const [name, samples] of Object.entries(sounds)) writeFileSync(join(out, name), wav(samples));

// The page's side of the browser host (hote.cpp beside it), run before
// the program: the canvas and its arrow, the queue of DOM events the program
// reads at its polls, its sleeps and turns, the library in IndexedDB, and the
// page's own controls. Module is the program's, made by Emscripten.
(function () {
  'use strict';
  const L = 640, H = 480;
  const ecran = document.getElementById('ecran');
  const calque = document.getElementById('fleche');
  const cadre = document.getElementById('cadre');
  const ctx = ecran.getContext('2d', { alpha: false });
  let image = null;  // the program's image of the screen, in its memory
  const cfl = calque.getContext('2d');

  // The program is compiled while the rest of this script runs (the page's
  // head has asked for the file already), and instantiated as soon as
  // Emscripten's side is ready: the first screen waits for neither.
  const wasm = () => fetch('volutra.wasm', { credentials: 'same-origin' });
  const compile = (typeof WebAssembly.compileStreaming === 'function'
    ? WebAssembly.compileStreaming(wasm())
    : Promise.reject(new Error('no streaming compilation')))
    .catch(() => wasm().then((r) => r.arrayBuffer()).then((o) => WebAssembly.compile(o)));
  Module.instantiateWasm = (imports, recoit) => {
    compile.then((m) => WebAssembly.instantiate(m, imports).then((i) => recoit(i, m)))
      .catch((e) => abort(e));
    return {};
  };

  // Events of the page, oldest first, each [kind, a, b, c, key name], the
  // kind by its name and a key's modifiers as [ctrl, alt, altgr, meta]: the
  // program tells their numbers at its start (accorde), before it reads one.
  const file = [];
  let nombres = null;
  let fleche_image = null;  // the driver's arrow, as the program draws it
  let reveil = null;   // wakes the program asleep until the next event
  let fini = false;    // the program has ended
  let statut = null;
  let premier = null;  // resolves at the first screen shown
  const travaux = [];  // the program's pieces of work, start and end in ms
  const premiere_image = new Promise((r) => { premier = r; });
  // The library is read from the browser's storage while the program starts
  // and draws its first screen. Until then the program is given no event, so
  // that it opens nothing of the library, and the page's controls of it wait.
  let bibli_prete = false;
  let bibli_ok = null;
  const bibli_lue = new Promise((r) => { bibli_ok = r; });

  // A turn for the browser and straight back: a message, which is not
  // delayed as nested timers are.
  const canal = new MessageChannel();
  let suite = null;
  canal.port1.onmessage = () => {
    const r = suite;
    suite = null;
    if (r) r();
  };

  function pousse(ev) {
    if (fini) return;
    file.push(ev);
    if (reveil) {
      const r = reveil;
      reveil = null;
      r();
    }
  }

  // ---------------------------------------------------------------------
  // The screen at a whole factor, centred; the pointer to its pixel
  // ---------------------------------------------------------------------

  function cadrage() {
    const l = cadre.clientWidth, h = cadre.clientHeight;
    const k = Math.max(1, Math.min(Math.floor(l / L), Math.floor(h / H)));
    for (const c of [ecran, calque]) {
      c.style.width = L * k + 'px';
      c.style.height = H * k + 'px';
    }
  }
  window.addEventListener('resize', cadrage);
  cadrage();

  // The screen pixel under the event; off the screen, the driver confines it.
  function pixel(e) {
    const r = ecran.getBoundingClientRect();
    return [Math.floor((e.clientX - r.left) * L / r.width),
            Math.floor((e.clientY - r.top) * H / r.height)];
  }

  // ---------------------------------------------------------------------
  // DOM events into the queue
  // ---------------------------------------------------------------------

  const ecoutes = [];
  function ecoute(cible, sorte, f, options) {
    cible.addEventListener(sorte, f, options);
    ecoutes.push([cible, sorte, f, options]);
  }

  ecoute(cadre, 'mousemove', (e) => { const [x, y] = pixel(e); pousse(['position', x, y, 0]); });
  const boutons = (e) => {
    const [x, y] = pixel(e);
    pousse(['boutons', x, y, e.buttons & 7]);
  };
  ecoute(cadre, 'mousedown', (e) => { e.preventDefault(); ecran.focus(); boutons(e); });
  ecoute(window, 'mouseup', boutons);
  ecoute(cadre, 'contextmenu', (e) => e.preventDefault());
  ecoute(window, 'blur', () => pousse(['focus_perdu', 0, 0, 0]));

  // The page keeps its own keys (F5, F11, F12, Ctrl+R, Ctrl+W, ...): only
  // the keys the program alone has a use for are kept from the browser.
  ecoute(window, 'keydown', (e) => {
    if (e.target instanceof HTMLInputElement || e.isComposing) return;
    const modifs = [e.ctrlKey, e.altKey, e.getModifierState('AltGraph'), e.metaKey];
    pousse(['touche', modifs, 0, 0, e.key]);
    const navigateur = e.ctrlKey || e.metaKey || /^F[0-9]+$/.test(e.key);
    if (!navigateur) e.preventDefault();
  });

  // ---------------------------------------------------------------------
  // What the program calls
  // ---------------------------------------------------------------------

  // A key's modifiers as the program's bits.
  function bits(m) {
    return (m[0] ? nombres.ctrl : 0) | (m[1] ? nombres.alt : 0) |
           (m[2] ? nombres.altgr : 0) | (m[3] ? nombres.meta : 0);
  }

  Module.volutra = {
    accorde(n, rvba, l, h) {
      nombres = n;
      fleche_image = new ImageData(new Uint8ClampedArray(rvba.buffer), l, h);
    },
    // The memory does not grow: the view stays valid.
    image(rvba, y0, y1) {
      if (!image) image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rvba, 4 * L * H), L, H);
      ctx.putImageData(image, 0, 0, 0, y0, L, y1 - y0);
      if (premier) { premier(performance.now()); premier = null; }
    },
    fleche(visible, x, y) {
      cfl.clearRect(0, 0, L, H);
      if (visible) cfl.putImageData(fleche_image, x, y);
    },
    evenement(e, cle, taille) {
      if (!bibli_prete) return 0;
      const ev = file.shift();
      if (!ev) return 0;
      const v = [nombres[ev[0]], ev[0] === 'touche' ? bits(ev[1]) : ev[1], ev[2], ev[3]];
      for (let i = 0; i < 4; i++) HEAP32[(e >> 2) + i] = v[i];
      stringToUTF8(ev[4] || '', cle, taille);
      return v[0];
    },
    cede(attendre, r) {
      if (attendre && (file.length === 0 || !bibli_prete)) {
        reveil = r;
      } else {
        suite = r;
        canal.port2.postMessage(0);
      }
    },
    fin(s, message) {
      fini = true;
      statut = s;
      reveil = null;
      file.length = 0;
      // (no destructuring in for-of: Emscripten's optimizer reads older JavaScript)
      for (const e of ecoutes) e[0].removeEventListener(e[1], e[2], e[3]);
      cfl.clearRect(0, 0, L, H);
      document.getElementById('fin-statut').textContent = String(s);
      document.getElementById('fin-message').textContent = message;
      document.getElementById('fin').hidden = false;
    },
    travail(t) {
      if (t) travaux.push({ debut: performance.now(), fin: null });
      else if (travaux.length) travaux[travaux.length - 1].fin = performance.now();
    },
    garde() {
      FS.syncfs(false, (err) => { if (err) console.error('volutra: cannot keep the library', err); });
    },
  };

  // ---------------------------------------------------------------------
  // The library in the browser's storage
  // ---------------------------------------------------------------------

  // Mounted before main, which works in it, and read from the moment
  // Emscripten's side is ready, while the program is instantiated and starts.
  const BIBLI = '/volutra/VLT-14.DAT';
  Module.preInit = Module.preInit || [];
  Module.preInit.push(() => {
    FS.mkdir('/volutra');
    FS.mount(IDBFS, {}, '/volutra');
    FS.syncfs(true, (err) => {
      if (err) console.error('volutra: cannot read the stored library', err);
      bibli_prete = true;
      bibli_ok();
      if (reveil && file.length) {
        const r = reveil;
        reveil = null;
        r();
      }
    });
  });

  function telecharge(octets, nom, type) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([octets], { type }));
    a.download = nom;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }

  function dit(texte) { document.getElementById('message').textContent = texte; }

  function horodatage() {
    const d = new Date(), z = (n) => String(n).padStart(2, '0');
    return `${d.getFullYear()}${z(d.getMonth() + 1)}${z(d.getDate())}-` +
           `${z(d.getHours())}${z(d.getMinutes())}${z(d.getSeconds())}`;
  }

  document.getElementById('telecharger-bibli').addEventListener('click', async () => {
    await bibli_lue;
    let octets;
    try { octets = FS.readFile(BIBLI); } catch (e) {
      dit('No library yet: open "Disque" once, or load a library file.');
      return;
    }
    telecharge(octets, 'VLT-14.DAT', 'application/octet-stream');
  });

  // ---------------------------------------------------------------------
  // A library file from the disk: refused unless it reads as a library
  // text, then loaded only once the person has said so; the library it
  // replaces is kept beside it, and one control swaps the two back
  // ---------------------------------------------------------------------

  const TAILLE_MAX = 1 << 20;
  const AVANT = BIBLI + '.avant';  // the library the last load replaced
  const dialogue = document.getElementById('confirme-bibli');
  const ramener = document.getElementById('ramener-bibli');
  let propose = null;              // [bytes, file name] awaiting the answer

  // Why the bytes cannot be a library, or null. The program writes code
  // page bytes from 32 up but 127, CR and LF; its reader takes a tab as a
  // blank. Anything else is some other file, which would spill its bytes
  // into the dialog's fields.
  function refus(octets) {
    if (octets.length > TAILLE_MAX) return 'it is larger than 1 MB';
    for (let i = 0; i < octets.length; i++) {
      const b = octets[i];
      if ((b < 32 && b !== 9 && b !== 10 && b !== 13) || b === 127)
        return `it is not a text (byte ${i} is ${b === 0 ? 'a NUL' : `the control byte ${b}`})`;
    }
    return null;
  }

  function lit(chemin) {
    try { return FS.readFile(chemin); } catch (e) { return null; }
  }

  // Whole or not at all, as the program replaces it.
  function ecrit(chemin, octets) {
    FS.writeFile(chemin + '.page', octets);
    FS.rename(chemin + '.page', chemin);
  }

  // Stored in the browser, then said.
  function garde_puis(texte) {
    FS.syncfs(false, (err) => {
      if (err) {
        console.error('volutra: cannot keep the library', err);
        dit('The library could not be stored in this browser.');
      } else {
        dit(texte);
      }
      ramener.hidden = lit(AVANT) === null;
    });
  }

  const taille = (n) => (n < 10240 ? `${n} bytes` : `${Math.round(n / 1024)} kB`);

  document.getElementById('charger-bibli').addEventListener('change', async (e) => {
    const f = e.target.files[0];
    e.target.value = '';
    if (!f) return;
    await bibli_lue;
    let octets = null, raison = f.size > TAILLE_MAX ? 'it is larger than 1 MB' : null;
    if (!raison) {
      try { octets = new Uint8Array(await f.arrayBuffer()); } catch (err) { raison = 'it cannot be read'; }
    }
    raison = raison || refus(octets);
    if (raison) {
      dit(`"${f.name}" is not a library file: ${raison}. The library is unchanged.`);
      return;
    }
    const actuel = lit(BIBLI);
    document.getElementById('confirme-texte').textContent =
      `"${f.name}" (${taille(octets.length)}) will replace ` +
      (actuel ? `the library stored in this browser (VLT-14.DAT, ${taille(actuel.length)}). ` +
                'That one is kept: "Bring back the previous library" restores it.'
              : 'the library of this browser, which has none yet.');
    propose = [octets, f.name];
    dialogue.returnValue = '';
    dialogue.showModal();
  });

  // The dialog's keys are its own, not the program's.
  dialogue.addEventListener('keydown', (e) => e.stopPropagation());

  dialogue.addEventListener('close', () => {
    const p = propose;
    propose = null;
    if (!p) return;
    if (dialogue.returnValue !== 'remplacer') {
      dit(`"${p[1]}" was not loaded. The library is unchanged.`);
      return;
    }
    const actuel = lit(BIBLI);
    if (actuel) ecrit(AVANT, actuel);
    else if (lit(AVANT)) FS.unlink(AVANT);
    ecrit(BIBLI, p[0]);
    // The program reads it at the next opening of "Disque", as it reads any.
    garde_puis(`Library loaded from "${p[1]}": open "Disque" to see it.`);
  });

  // The two swap, so that nothing is lost by bringing one back.
  ramener.addEventListener('click', async () => {
    await bibli_lue;
    const avant = lit(AVANT);
    if (!avant) { ramener.hidden = true; return; }
    const actuel = lit(BIBLI);
    ecrit(BIBLI, avant);
    if (actuel) ecrit(AVANT, actuel);
    else FS.unlink(AVANT);
    garde_puis('The previous library is back: open "Disque" to see it.');
  });

  bibli_lue.then(() => { ramener.hidden = lit(AVANT) === null; });

  document.getElementById('telecharger-png').addEventListener('click', () => {
    // Called straight, not through ccall, which waits for the program's sleep to end.
    if (_web_instantane() !== 0) { dit('No snapshot could be made.'); return; }
    telecharge(FS.readFile('/tmp/instantane.png'), `volutra-${horodatage()}.png`, 'image/png');
  });

  // ---------------------------------------------------------------------
  // Offline: once the first screen is up, the service worker keeps the
  // page's files (where the browser has one: 127.0.0.1 and HTTPS)
  // ---------------------------------------------------------------------

  if ('serviceWorker' in navigator) {
    premiere_image.then(() => {
      const deja = navigator.serviceWorker.controller !== null;
      navigator.serviceWorker.addEventListener('controllerchange', () => {
        if (deja) dit('A new version of the page is ready: reload the page to use it.');
      });
      navigator.serviceWorker.register('sw.js').catch((err) => {
        console.warn('volutra: the page will not work offline', err);
      });
    });
  }

  // ---------------------------------------------------------------------
  // A link to a drawing: the fragment is read by the program's host as a
  // library slot, never run; the control copies the working state's link
  // ---------------------------------------------------------------------

  Object.assign(Module.volutra, {
    fragment(f, taille) {
      const octets = new TextEncoder().encode(location.hash.slice(1));
      HEAPU8.set(octets.subarray(0, taille), f);
      return octets.length;
    },
    dit,
    // Before any event waiting: the program is at its first poll.
    clic(x, y) { file.unshift(['boutons', x, y, 1], ['boutons', x, y, 0]); },
  });
  // Another drawing's link typed into the address bar: the page starts again with it.
  window.addEventListener('hashchange', () => location.reload());

  document.getElementById('copier-lien').addEventListener('click', async () => {
    // Called straight, as the snapshot is: the program may be asleep.
    const fragment = UTF8ToString(_web_lien());
    const champ = document.getElementById('lien');
    if (!fragment) { dit('No link could be made of this drawing.'); return; }
    const lien = location.href.split('#')[0] + '#' + fragment;
    try {
      await navigator.clipboard.writeText(lien);
      champ.hidden = true;
      dit('A link to this drawing is copied: whoever opens it gets the drawing, plotted.');
    } catch (e) {
      champ.value = lien;
      champ.hidden = false;
      champ.focus();
      champ.select();
      dit('No clipboard here: copy the link selected beside the button (Ctrl+C) to hand the drawing on.');
    }
  });

  // For the page's tests and measures: the first screen, the program's end,
  // and whether it sleeps waiting for the user.
  window.volutra = {
    premiere_image,
    fini: () => fini,
    statut: () => statut,
    dort: () => reveil !== null && file.length === 0,
    // The pieces of work since the last call: plots, framings, surfaces.
    travaux: () => travaux.splice(0, travaux.length),
  };
})();

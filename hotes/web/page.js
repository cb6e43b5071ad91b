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

  // The program compiled by the page's head as it came, or here from its
  // bytes where the head could not (no streaming compilation, a server that
  // does not say application/wasm): the first screen waits for no more.
  const compile = Promise.resolve(Module.programme).then((m) => m ||
    fetch('volutra.wasm', { credentials: 'same-origin' }).then((r) => r.arrayBuffer())
      .then((o) => WebAssembly.compile(o)));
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
  let derniere = 0;    // when the canvas last changed, ms
  let pointeur = null; // where the arrow was last put, pixels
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
  // The screen as large as the page allows; the pointer to its pixel
  // ---------------------------------------------------------------------

  const commandes = document.getElementById('commandes');
  const tourne = document.getElementById('tourne');
  const entiers = document.getElementById('entiers');
  // Below this scale, held upright, the smallest buttons (20 pixels high)
  // are under 15 CSS px: too small for a finger. The page asks to turn it.
  const TOURNE = 0.75;
  // The bar goes beside the screen (a phone on its side) only when that
  // makes the screen this much larger than with the bar under it.
  const COTE = 1.15;

  // The browser's storage of small settings, which a private window or a
  // page opened from a file may refuse.
  function reglage(cle, valeur) {
    try {
      if (valeur === undefined) return localStorage.getItem(cle);
      localStorage.setItem(cle, valeur);
    } catch (e) { /* kept for this visit only */ }
    return valeur;
  }
  const CLE_ENTIERS = 'volutra.pixels-entiers';  // index.html.in reads it too
  // Read by the page's head, before this script is fetched.
  entiers.checked = Module.entiers === '1';

  // The whole device pixels of a rectangle of the view (CSS px): x, y, l, h.
  function appareil(x, y, l, h) {
    const r = window.devicePixelRatio || 1;
    const x0 = Math.ceil(x * r - 1e-6), y0 = Math.ceil(y * r - 1e-6);
    return [x0, y0, Math.floor((x + l) * r + 1e-6) - x0, Math.floor((y + h) * r + 1e-6) - y0];
  }

  // The canvas's width in device pixels for a frame of l x h of them: with
  // whole pixels the largest multiple of 640 that fits, else (or when not
  // even 640 fits) the largest 4:3 rectangle.
  function largeur(l, h) {
    const k = Math.floor(Math.min(l / L, h / H));
    if (entiers.checked && k >= 1) return L * k;
    return Math.max(4, 4 * Math.floor(Math.min(l, h * 4 / 3) / 4));
  }
  const largeur_cadre = () => {
    const b = cadre.getBoundingClientRect();
    const a = appareil(b.left, b.top, b.width, b.height);
    return largeur(a[2], a[3]);
  };

  // The layout that gives the screen the most: the bar under it, or beside
  // it when the view is wide and the bar fits there whole, or when the view
  // is so short (an on-screen keyboard up) that under it the bar would take
  // a third of it: beside, it then scrolls within itself. Beside it, the
  // screen's frame is as wide as the screen and the bar has the rest.
  function disposition() {
    const corps = document.body, r = window.devicePixelRatio || 1;
    corps.classList.remove('cote');
    cadre.style.width = '';
    let l = largeur_cadre();
    const serre = commandes.offsetHeight > innerHeight / 3;
    // Beside the bar, the screen is no larger than the whole view would
    // make it: where that is not enough, the page is not laid out again
    // with the bar beside for nothing.
    const vue = appareil(0, 0, innerWidth, innerHeight);
    if (innerWidth > innerHeight && largeur(vue[2], vue[3]) >= l * COTE) {
      corps.classList.add('cote');
      const st = getComputedStyle(commandes);
      const barre = parseFloat(st.minWidth) + parseFloat(st.paddingLeft) + parseFloat(st.paddingRight);
      const a = appareil(0, 0, innerWidth - Math.ceil(barre), innerHeight);
      const lc = largeur(a[2], a[3]);
      cadre.style.width = lc / r + 'px';
      if (lc >= l * COTE && (serre || commandes.scrollHeight <= commandes.clientHeight)) {
        l = lc;
      } else {
        corps.classList.remove('cote');
        cadre.style.width = '';
      }
    }
    return l;
  }

  let barre_vue = null;  // the bar's size at the last framing, CSS px
  function cadrage() {
    const r = window.devicePixelRatio || 1;
    tourne.hidden = true;
    let l = disposition();
    if (innerHeight > innerWidth && l / r < TOURNE * L) {
      tourne.hidden = false;
      l = disposition();
    }
    // Centred on whole device pixels, so that every row and column of the
    // screen is cut the same way at every place of the page.
    const b = cadre.getBoundingClientRect();
    const v = commandes.getBoundingClientRect();
    barre_vue = [v.width, v.height];
    const a = appareil(b.left, b.top, b.width, b.height);
    const x = a[0] + Math.floor((a[2] - l) / 2), y = a[1] + Math.floor((a[3] - l * 3 / 4) / 2);
    for (const c of [ecran, calque]) {
      c.style.width = l / r + 'px';
      c.style.height = l * 3 / 4 / r + 'px';
      c.style.left = x / r - b.left + 'px';
      c.style.top = y / r - b.top + 'px';
    }
  }
  window.addEventListener('resize', cadrage);
  // The bar grows or shrinks with what it shows (a message, a control shown,
  // the fonts loaded): the screen takes what it leaves. The observer's first
  // word is the size the screen is framed for already, which is not laid
  // out again.
  if (window.ResizeObserver) {
    new ResizeObserver((e) => {
      const b = e[e.length - 1].borderBoxSize;
      if (b && b[0] && barre_vue && b[0].inlineSize === barre_vue[0] && b[0].blockSize === barre_vue[1]) return;
      cadrage();
    }).observe(commandes);
  }
  entiers.addEventListener('change', () => {
    reglage(CLE_ENTIERS, entiers.checked ? '1' : '0');
    cadrage();
  });
  cadrage();

  // The screen point under the event, in pixels and their fractions.
  function point(e) {
    const r = ecran.getBoundingClientRect();
    return [(e.clientX - r.left) * L / r.width, (e.clientY - r.top) * H / r.height];
  }
  // The screen pixel under it; off the screen, the driver confines it.
  function pixel(e) {
    const [x, y] = point(e);
    return [Math.floor(x), Math.floor(y)];
  }

  // ---------------------------------------------------------------------
  // DOM events into the queue
  // ---------------------------------------------------------------------

  const ecoutes = [];
  function ecoute(cible, sorte, f, options) {
    cible.addEventListener(sorte, f, options);
    ecoutes.push([cible, sorte, f, options]);
  }

  const SANS = [false, false, false, false];
  const cle = (nom) => pousse(['touche', SANS, 0, 0, nom]);

  // The mouse, through pointer events for their fractions of a CSS pixel (a
  // mouse event's are whole): the first button pressed, a change of buttons
  // anywhere, the last let go, and moves over the screen. A pen hovering
  // moves the pointer as a mouse does.
  const boutons = (e) => {
    const [x, y] = pixel(e);
    pousse(['boutons', x, y, e.buttons & 7]);
  };
  ecoute(cadre, 'pointerdown', (e) => {
    if (e.pointerType !== 'mouse') return;
    e.preventDefault();
    ecran.focus({ preventScroll: true });
    boutons(e);
  });
  ecoute(window, 'pointermove', (e) => {
    if (e.pointerType === 'mouse' && e.button !== -1) boutons(e);
  });
  ecoute(cadre, 'pointermove', (e) => {
    const survol = e.pointerType === 'pen' && !doigts.has(e.pointerId);
    if ((e.pointerType !== 'mouse' || e.button !== -1) && !survol) return;
    const [x, y] = pixel(e);
    pousse(['position', x, y, 0]);
  });
  ecoute(window, 'pointerup', (e) => {
    if (e.pointerType === 'mouse') boutons(e);
  });
  ecoute(cadre, 'mousedown', (e) => e.preventDefault());
  ecoute(cadre, 'contextmenu', (e) => e.preventDefault());
  ecoute(window, 'blur', () => pousse(['focus_perdu', 0, 0, 0]));

  // The page keeps its own keys (F5, F11, F12, Ctrl+R, Ctrl+W, ...): only
  // the keys the program alone has a use for are kept from the browser. A
  // key an on-screen keyboard sends without a name brings its text through
  // the typing field's input events.
  ecoute(window, 'keydown', (e) => {
    if (e.target instanceof HTMLInputElement || e.isComposing) return;
    if (e.key === 'Unidentified' || e.keyCode === 229) return;
    const modifs = [e.ctrlKey, e.altKey, e.getModifierState('AltGraph'), e.metaKey];
    pousse(['touche', modifs, 0, 0, e.key]);
    const navigateur = e.ctrlKey || e.metaKey || /^F[0-9]+$/.test(e.key);
    if (!navigateur) e.preventDefault();
    if (e.target === frappe && e.key === 'Enter') range_clavier();
  });

  // The wheel over the screen: Page Up turned away, Page Down towards, one
  // a notch (100 px, 3 lines or a page), as the window has it; a trackpad's
  // small steps add up. With Ctrl it is the browser's zoom.
  const CRAN = 100;
  let roue = 0;  // the turn not yet sent as keys, px
  ecoute(ecran, 'wheel', (e) => {
    if (e.ctrlKey) return;
    e.preventDefault();
    const d = e.deltaY * (e.deltaMode === 1 ? CRAN / 3 : e.deltaMode === 2 ? CRAN : 1);
    if (d * roue < 0) roue = 0;  // turned back: the other way from here
    roue = Math.max(-32 * CRAN, Math.min(32 * CRAN, roue + d));
    for (; roue <= -CRAN; roue += CRAN) cle('PageUp');
    for (; roue >= CRAN; roue -= CRAN) cle('PageDown');
  }, { passive: false });

  // ---------------------------------------------------------------------
  // Fingers and pens
  // ---------------------------------------------------------------------

  // A finger or a pen on the screen is the left button there (a pen's
  // barrel button the right one), held while it stays; moved, it moves the
  // pointer. A second finger lets the button go and makes a gesture until
  // every finger is off: the spread zooms, the centre pans, by the keys.
  let champs = [];   // where a press starts typing: [x1, y1, x2, y2], edges out
  let trace = null;  // the plot rectangle [x1, y1, x2, y2] on the main panel
  const doigts = new Map();  // pointerId -> the pointer's last event, while down
  let appui = null;  // the one pointer pressing: { id, boutons, champ }
  let geste = null;  // a gesture: spread and centre (screen px) at its last key
  let en_geste = false;  // a gesture runs until every finger is off
  const ZOOM = 1.25;  // the zoom keys' factor (boucle.cpp fenetre_touche)

  const dans_champ = (x, y) => champs.some((c) => c[0] < x && x < c[2] && c[1] < y && y < c[3]);

  function deux() {
    const [a, b] = [...doigts.values()].map(point);
    return { d: Math.hypot(a[0] - b[0], a[1] - b[1]), x: (a[0] + b[0]) / 2, y: (a[1] + b[1]) / 2 };
  }

  // Spread out by x1.25 = Page Down (zoom in), in = Page Up; the centre
  // moved by a tenth of the plot = an arrow, the one that moves the drawing
  // with the fingers (to the right: Left, which moves the window left).
  function geste_suit() {
    if (!geste) return;
    const g = deux();
    if (geste.d < 1) geste.d = g.d;
    if (geste.d >= 1) {
      for (; g.d >= geste.d * ZOOM; geste.d *= ZOOM) cle('PageDown');
      for (; g.d <= geste.d / ZOOM; geste.d /= ZOOM) cle('PageUp');
    }
    const px = (trace[2] - trace[0]) / 10, py = (trace[3] - trace[1]) / 10;
    for (; g.x - geste.x >= px; geste.x += px) cle('ArrowLeft');
    for (; geste.x - g.x >= px; geste.x -= px) cle('ArrowRight');
    for (; g.y - geste.y >= py; geste.y += py) cle('ArrowUp');
    for (; geste.y - g.y >= py; geste.y -= py) cle('ArrowDown');
  }

  function lache(e) {
    const [x, y] = pixel(e);
    pousse(['boutons', x, y, 0]);
    appui = null;
  }

  ecoute(cadre, 'pointerdown', (e) => {
    if (e.pointerType === 'mouse') return;
    e.preventDefault();  // no mouse events after it, no focus moved
    tactile();
    doigts.set(e.pointerId, e);
    if (doigts.size === 2 && !en_geste) {
      if (appui) lache(doigts.get(appui.id));
      en_geste = true;
      geste = trace ? deux() : null;
    }
    if (en_geste || appui) return;
    const [x, y] = pixel(e);
    appui = { id: e.pointerId, boutons: e.buttons & 7 || 1, champ: dans_champ(x, y) };
    pousse(['boutons', x, y, appui.boutons]);
  });
  ecoute(cadre, 'pointermove', (e) => {
    if (!doigts.has(e.pointerId)) return;
    doigts.set(e.pointerId, e);
    if (en_geste) {
      if (doigts.size === 2) geste_suit();
      return;
    }
    if (!appui || appui.id !== e.pointerId) return;
    const [x, y] = pixel(e), b = e.buttons & 7;
    if (b !== 0 && b !== appui.boutons) {
      appui.boutons = b;
      pousse(['boutons', x, y, b]);
    } else {
      pousse(['position', x, y, 0]);
    }
  });
  const leve = (e) => {
    if (!doigts.delete(e.pointerId)) return;
    if (appui && appui.id === e.pointerId) {
      const champ = appui.champ;
      lache(e);
      // A tap on an entry field brings the keyboard up, within the tap as
      // browsers ask; any other tap ends the entry, as the program does.
      if (e.type === 'pointerup') {
        if (champ) sort_clavier(false, e);
        else range_clavier();
      }
    }
    if (doigts.size < 2) geste = null;
    if (doigts.size === 0) en_geste = false;
  };
  ecoute(window, 'pointerup', leve);
  ecoute(window, 'pointercancel', leve);

  // ---------------------------------------------------------------------
  // The on-screen keyboard
  // ---------------------------------------------------------------------

  // A typing field out of sight over the screen, focused when an entry
  // starts so that a touch device brings its keyboard up. Keys with a name
  // go through keydown, as from a physical keyboard, and are kept from the
  // field; text without one comes as input and composition events. The
  // field keeps one space, so that Backspace always has something to take.
  const frappe = document.getElementById('frappe');
  const bouton_clavier = document.getElementById('clavier');
  const RESTE = ' ';

  function vide() {
    frappe.value = RESTE;
    frappe.setSelectionRange(RESTE.length, RESTE.length);
  }
  // again: the field focused once more, for a keyboard dismissed by hand.
  // The field goes where the tap was (e, when given), so that a browser
  // whose keyboard covers the page keeps that place in sight.
  function sort_clavier(again, e) {
    if (again && document.activeElement === frappe) frappe.blur();
    if (e) {
      const b = cadre.getBoundingClientRect();
      frappe.style.left = e.clientX - b.left + 'px';
      frappe.style.top = e.clientY - b.top + 'px';
    }
    vide();
    frappe.focus({ preventScroll: true });
  }
  function range_clavier() {
    if (document.activeElement === frappe) ecran.focus({ preventScroll: true });
  }
  function tactile() {
    bouton_clavier.hidden = false;
  }
  if (navigator.maxTouchPoints > 0) tactile();

  // Typed text, each character a key; a line break is Enter, the entry's end.
  function texte(t) {
    for (const c of t) {
      if (c === '\n' || c === '\r') {
        cle('Enter');
        range_clavier();
      } else {
        pousse(['touche', SANS, 0, 0, c]);
      }
    }
  }
  ecoute(frappe, 'input', (e) => {
    if (e.isComposing || e.inputType === 'insertCompositionText') return;
    switch (e.inputType) {
      case 'insertText': texte(e.data || ''); break;
      case 'insertLineBreak': case 'insertParagraph': texte('\n'); break;
      case 'deleteContentBackward': cle('Backspace'); break;
      case 'deleteContentForward': cle('Delete'); break;
      default: break;
    }
    vide();
  });
  ecoute(frappe, 'compositionend', (e) => {
    texte(e.data || '');
    vide();
  });
  bouton_clavier.addEventListener('pointerdown', (e) => e.preventDefault());
  bouton_clavier.addEventListener('mousedown', (e) => e.preventDefault());
  bouton_clavier.addEventListener('click', () => sort_clavier(true));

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
      derniere = performance.now();
      if (premier) { premier(performance.now()); premier = null; }
    },
    fleche(visible, x, y) {
      pointeur = [x, y];
      cfl.clearRect(0, 0, L, H);
      if (visible) cfl.putImageData(fleche_image, x, y);
    },
    zones(c, t) {
      champs = [];
      for (let i = 0; i + 4 <= c.length; i += 4) champs.push([c[i], c[i + 1], c[i + 2], c[i + 3]]);
      trace = t ? [t[0], t[1], t[2], t[3]] : null;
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
    garde() { garde(); },
    taille(nom) { const o = lit(nom); return o ? o.length : -1; },
    lit,
    pose(nom, octets) { ecrit(nom, octets); return 1; },
  };

  // ---------------------------------------------------------------------
  // The library in the browser's storage
  // ---------------------------------------------------------------------

  // The program's files are kept here, each a name and its bytes, and the
  // library and the one its last load replaced are stored in IndexedDB, one
  // record a file, as Emscripten's IDBFS stored them before: a library kept
  // by an earlier version of the page is read as it was. They are read as
  // soon as this script runs, while the program is compiled and starts.
  const BASE = '/volutra', MAGASIN = 'FILE_DATA', VERSION = 21;
  const FICHIER = 0o100644;  // a record's mode: a plain file
  const BIBLI = 'VLT-14.DAT';
  const AVANT = BIBLI + '.avant';  // the library the last load replaced
  const GARDES = [BIBLI, AVANT];   // the files stored in the browser
  const fichiers = new Map();      // name -> { contenu: bytes, date: ms }
  const changes = new Set();       // names changed since the last store
  let monte = false;  // the stored files have been read into the program's
  let manque = false; // another tab stored the library while they were read
  let base = null;    // the database once open, a promise

  // The browser's database, its store made at its first opening; a page
  // where there is none (a private window may refuse it) keeps its files
  // for this visit only.
  function ouvre_base() {
    if (!base) {
      base = new Promise((ok, ko) => {
        const r = indexedDB.open(BASE, VERSION);
        r.onupgradeneeded = () => {
          const m = r.result.objectStoreNames.contains(MAGASIN)
            ? r.transaction.objectStore(MAGASIN) : r.result.createObjectStore(MAGASIN);
          if (!m.indexNames.contains('timestamp')) m.createIndex('timestamp', 'timestamp', { unique: false });
        };
        r.onsuccess = () => {
          // Another tab's change of the database: this one lets go, and opens it again when needed.
          r.result.onversionchange = () => { r.result.close(); base = null; };
          ok(r.result);
        };
        r.onerror = (e) => { e.preventDefault(); ko(r.error); };
      });
      base.catch(() => { base = null; });
    }
    return base;
  }

  // The stored records of the kept files, by name: read in one transaction.
  function lit_stock() {
    return ouvre_base().then((db) => new Promise((ok, ko) => {
      const t = db.transaction([MAGASIN], 'readonly');
      const lus = {};
      for (const n of GARDES) {
        t.objectStore(MAGASIN).get(`${BASE}/${n}`).onsuccess = (e) => { lus[n] = e.target.result; };
      }
      t.oncomplete = () => ok(lus);
      t.onerror = (e) => { e.preventDefault(); ko(t.error); };
    }));
  }

  // A stored record taken as the file here; false when it holds no file.
  function prend(n, e) {
    if (!e || !(e.contents instanceof Uint8Array) || !(e.timestamp instanceof Date)) return false;
    fichiers.set(n, { contenu: e.contents, date: e.timestamp.getTime() });
    return true;
  }

  lit_stock().then((lus) => { for (const n of GARDES) prend(n, lus[n]); },
                   (err) => console.error('volutra: cannot read the stored library', err))
    .then(() => {
      monte = true;
      if (manque) reprend();
      bibli_prete = true;
      bibli_ok();
      if (reveil && file.length) {
        const r = reveil;
        reveil = null;
        r();
      }
    });

  function lit(nom) {
    const f = fichiers.get(nom);
    return f ? f.contenu : null;
  }

  // Whole or not at all, as the program replaces it.
  function ecrit(nom, octets) {
    fichiers.set(nom, { contenu: octets, date: Date.now() });
    changes.add(nom);
  }

  function efface(nom) {
    fichiers.delete(nom);
    changes.add(nom);
  }

  // The files changed since the last store, in one transaction: each stored
  // whole, or all of them left as they were.
  function stocke() {
    const noms = [...changes].filter((n) => GARDES.includes(n));
    changes.clear();
    if (!noms.length) return Promise.resolve();
    return ouvre_base().then((db) => new Promise((ok, ko) => {
      const t = db.transaction([MAGASIN], 'readwrite');
      const m = t.objectStore(MAGASIN);
      t.oncomplete = () => ok();
      t.onabort = () => ko(t.error);
      try {
        for (const n of noms) {
          const f = fichiers.get(n);
          if (f) m.put({ timestamp: new Date(f.date), mode: FICHIER, contents: f.contenu }, `${BASE}/${n}`);
          else m.delete(`${BASE}/${n}`);
        }
      } catch (e) {
        t.abort();  // none of them, rather than some
      }
    })).catch((err) => {
      for (const n of noms) changes.add(n);  // stored at the next store
      throw err;
    });
  }

  // The files into the browser's storage, one store at a time; a store
  // asked for while one runs is made after it, once for all who asked.
  // fait(err), when given, is called once this state of the files is stored.
  // Every other tab of the page is then told.
  const onglets = typeof BroadcastChannel === 'function' ? new BroadcastChannel('volutra-bibli') : null;
  let gardes = Promise.resolve();
  let suivante = null;  // the callers of the store not yet begun
  function garde(fait) {
    if (!suivante) {
      suivante = [];
      gardes = gardes.then(() => {
        const appels = suivante;
        suivante = null;
        return stocke().then(() => null, (err) => err || new Error('not stored')).then((err) => {
          if (err) console.error('volutra: cannot keep the library', err);
          else if (onglets) onglets.postMessage('gardee');
          for (const f of appels) f(err);
        });
      });
    }
    if (fait) suivante.push(fait);
  }

  // Another tab has stored the library: its files, where newer than this
  // tab's, replace them here, so that "Disque" reads the library as the last
  // save left it, as two programs on one folder do. Read, then taken in one
  // turn of the browser, so that the program never runs in between. A tab
  // still reading the stored files reads them again once done.
  function reprend() {
    if (!monte) { manque = true; return; }
    lit_stock().then((lus) => {
      for (const n of GARDES) {
        const e = lus[n], ici = fichiers.get(n);
        if (e && e.timestamp instanceof Date && ici && ici.date >= e.timestamp.getTime()) continue;
        prend(n, e);
      }
      ramener.hidden = lit(AVANT) === null;
    }, () => { /* this tab keeps its own */ });
  }
  if (onglets) onglets.onmessage = reprend;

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
    const octets = lit(BIBLI);
    if (!octets) {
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

  // Stored in the browser, then said.
  function garde_puis(texte) {
    garde((err) => {
      dit(err ? 'The library could not be stored in this browser.' : texte);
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
    else if (lit(AVANT)) efface(AVANT);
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
    else efface(AVANT);
    garde_puis('The previous library is back: open "Disque" to see it.');
  });

  bibli_lue.then(() => { ramener.hidden = lit(AVANT) === null; });

  // The bytes of the picture the program has just made for the page.
  function recu() {
    const o = Module.volutra.recu;
    Module.volutra.recu = null;
    return o;
  }

  document.getElementById('telecharger-png').addEventListener('click', () => {
    // Called straight, not through ccall, which waits for the program's sleep to end.
    if (_web_instantane() !== 0) { dit('No snapshot could be made.'); return; }
    telecharge(recu(), `volutra-${horodatage()}.png`, 'image/png');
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

  // ---------------------------------------------------------------------
  // The plot as a picture for a worksheet: the plot area on paper colours
  // as SVG, downloaded, or printed alone (the print style shows nothing
  // else), made anew just before each print
  // ---------------------------------------------------------------------

  // The drawing's text, or null. Called straight, as the snapshot is.
  function dessin() {
    if (_web_dessin() !== 0) return null;
    return new TextDecoder().decode(recu());
  }

  document.getElementById('telecharger-svg').addEventListener('click', () => {
    const texte = dessin();
    if (texte === null) { dit('No drawing could be made.'); return; }
    telecharge(texte, `volutra-${horodatage()}.svg`, 'image/svg+xml');
  });

  // In the page itself, so that the print lays it out at once.
  const impression = document.getElementById('impression');
  function prepare_impression() {
    const texte = dessin();
    if (texte !== null) impression.innerHTML = texte.replace(/^<\?xml[^>]*>\s*/, '');
  }
  window.addEventListener('beforeprint', prepare_impression);

  // For the page's tests and measures: the first screen, the program's end,
  // and whether it sleeps waiting for the user.
  window.volutra = {
    premiere_image,
    fini: () => fini,
    statut: () => statut,
    dort: () => reveil !== null && file.length === 0,
    // The pieces of work since the last call: plots, framings, surfaces.
    travaux: () => travaux.splice(0, travaux.length),
    // When the canvas last changed (performance.now()), and the arrow's pixel.
    derniere_image: () => derniere,
    pointeur: () => pointeur,
    prepare_impression,
    // A kept file's bytes (a copy), or null; bytes put in the place of a
    // kept file as if written by other means, resolved once stored.
    fichier: (nom) => { const o = lit(nom); return o ? o.slice() : null; },
    depose: (nom, octets) => new Promise((ok, ko) => {
      ecrit(nom, octets);
      garde((err) => (err ? ko(err) : ok()));
    }),
  };
})();

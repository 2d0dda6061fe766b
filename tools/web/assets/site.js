// The terminal's keys and the category filter on the pages of the web
// edition. Every screen it draws is put together from parts the browser drew
// (data.js), by the same steps the browser takes: the menu for any choice of
// categories, the marker's moves, the options switched on and off. The state
// lives in the address's hash (#c=choices&p=page&s=slot&f=found), so a
// filtered list can be shared and the pages hand it on to each other.
"use strict";
(function () {
  const data = window.BBSDIR;
  const body = document.body;
  const screenElement = document.getElementById("screen");
  if (!data || !body || !screenElement) return;

  const COLUMNS = 80;
  const ROWS = 25;
  const BOARDS_PER_PAGE = 24;
  const SLOTS_PER_COLUMN = 12;
  const SITE_NAME = "BBS directory";

  // ---------------------------------------------------------------- cells

  function hexBytes(hex) {
    const bytes = new Uint8Array(hex.length / 2);
    for (let i = 0; i < bytes.length; ++i) bytes[i] = parseInt(hex.substr(2 * i, 2), 16);
    return bytes;
  }

  // The screen model: glyph and attribute of each cell, and the cursor,
  // written the way the browser's console writes.
  class Screen {
    constructor(hex) {
      this.cells = hexBytes(hex);  // glyph, attribute, cell after cell
      this.column = 1;
      this.row = 1;
    }
    put(column, row, glyph, attribute) {
      const at = 2 * ((row - 1) * COLUMNS + (column - 1));
      this.cells[at] = glyph;
      this.cells[at + 1] = attribute;
    }
    glyph(column, row) { return this.cells[2 * ((row - 1) * COLUMNS + (column - 1))]; }
    attribute(column, row) { return this.cells[2 * ((row - 1) * COLUMNS + (column - 1)) + 1]; }
    // A place off the screen leaves the cursor where it is.
    moveTo(column, row) {
      if (column < 1 || column > COLUMNS || row < 1 || row > ROWS) return;
      this.column = column;
      this.row = row;
    }
    // Bell, backspace, carriage return and line feed act; every other byte is a glyph.
    write(bytes, attribute) {
      for (const byte of bytes) {
        if (byte === 7) continue;
        if (byte === 8) {
          if (this.column > 1) --this.column;
        } else if (byte === 13) {
          this.column = 1;
        } else if (byte === 10) {
          this.lineFeed(attribute);
        } else {
          this.put(this.column, this.row, byte, attribute);
          if (this.column < COLUMNS) {
            ++this.column;
          } else {
            this.column = 1;
            this.lineFeed(attribute);
          }
        }
      }
    }
    lineFeed(attribute) {
      if (this.row < ROWS) {
        ++this.row;
        return;
      }
      this.cells.copyWithin(0, 2 * COLUMNS);
      for (let column = 1; column <= COLUMNS; ++column) this.put(column, ROWS, 32, attribute);
    }
    // Copies `count` cells (hex) to the place.
    putCells(column, row, hex) {
      const bytes = hexBytes(hex);
      for (let i = 0; i < bytes.length; i += 2) this.put(column + i / 2, row, bytes[i], bytes[i + 1]);
    }
    copyCells(from, column, row, count) {
      for (let i = 0; i < count; ++i)
        this.put(column + i, row, from.glyph(column + i, row), from.attribute(column + i, row));
    }
    fillRow(row, attribute) {
      for (let column = 1; column <= COLUMNS; ++column) this.put(column, row, 32, attribute);
    }
    rowText(row) {
      let text = "";
      for (let column = 1; column <= COLUMNS; ++column) text += String.fromCharCode(this.glyph(column, row));
      return text;
    }
  }

  // ------------------------------------------------------------- drawing

  function classes(attribute) {
    return "f" + (attribute & 15) + " b" + ((attribute >> 4) & 7) + (attribute & 128 ? " k" : "");
  }

  function linkAt(links, column, row) {
    for (const link of links)
      if (link.row === row && column >= link.first && column <= link.last) return link;
    return null;
  }

  // The same rows the site generator writes: a span for each run of cells
  // sharing an attribute, links around the cells they cover.
  function render(screen, links) {
    const rows = [];
    for (let row = 1; row <= ROWS; ++row) {
      const rowElement = document.createElement("div");
      rowElement.className = "row";
      let open = null;
      let parent = rowElement;
      for (let column = 1; column <= COLUMNS;) {
        const link = linkAt(links, column, row);
        if (link !== open) {
          parent = rowElement;
          if (link) {
            parent = document.createElement("a");
            parent.href = link.href;
            if (link.key) parent.dataset.key = link.key;
            rowElement.appendChild(parent);
          }
          open = link;
        }
        const attribute = screen.attribute(column, row);
        const span = document.createElement("span");
        span.className = classes(attribute);
        let text = "";
        do {
          text += String.fromCodePoint(data.cp437[screen.glyph(column, row)]);
          ++column;
        } while (column <= COLUMNS && screen.attribute(column, row) === attribute &&
                 linkAt(links, column, row) === open);
        span.textContent = text;
        parent.appendChild(span);
      }
      rows.push(rowElement);
    }
    screenElement.replaceChildren(...rows);
  }

  function linkText(screen, row, needle, href, links) {
    const at = screen.rowText(row).indexOf(needle);
    if (at >= 0) links.push({row: row, first: at + 1, last: at + needle.length, href: href});
  }

  function linkTextAnywhere(screen, needle, href, links) {
    for (let row = 1; row <= ROWS; ++row) linkText(screen, row, needle, href, links);
  }

  function setHeading(title, heading) {
    document.title = title + " \u00b7 " + SITE_NAME;
    const h1 = document.querySelector("h1");
    if (h1) h1.textContent = heading;
  }

  // ---------------------------------------------------------------- state

  const state = {wanted: [0, 0, 0], page: 0, slot: 0, find: ""};

  function readHash() {
    const params = new URLSearchParams(location.hash.slice(1));
    const choices = (params.get("c") || "").split(".");
    for (let page = 0; page < 3; ++page) {
      const value = parseInt(choices[page] || "0", 16);
      state.wanted[page] = Number.isFinite(value) ? value >>> 0 : 0;
    }
    state.find = params.get("f") || "";
    const page = parseInt(params.get("p") || "", 10);
    const slot = parseInt(params.get("s") || "", 10);
    return {
      hasPage: Number.isFinite(page),
      page: Number.isFinite(page) ? Math.max(0, page) : 0,
      slot: Number.isFinite(slot) ? Math.min(Math.max(0, slot), BOARDS_PER_PAGE - 1) : 0,
    };
  }

  function hash() {
    return "#c=" + state.wanted.map((value) => (value >>> 0).toString(16)).join(".") +
           "&p=" + state.page + "&s=" + state.slot +
           (state.find === "" ? "" : "&f=" + encodeURIComponent(state.find));
  }

  function go(file) {
    location.href = file + hash();
  }

  function menuFile() {
    return "menu-1.html";
  }

  // ---------------------------------------------------------------- find

  // The find box matches as the browser's find line does: the typed text
  // anywhere in a name, in any case, over the CP437 bytes the names are
  // made of. It also looks in the labels of the categories a board is
  // listed under, which hold its place and its software.
  const cp437Byte = new Map();
  for (let byte = 255; byte >= 1; --byte) cp437Byte.set(data.cp437[byte], byte);

  function foldedBytes(bytes) {
    let text = "";
    for (const byte of bytes) text += String.fromCharCode(data.fold[byte]);
    return text;
  }

  // Null when a character has no CP437 glyph: no name or label can hold it.
  function foldedText(text) {
    let folded = "";
    for (const character of text) {
      const byte = cp437Byte.get(character.codePointAt(0));
      if (byte === undefined) return null;
      folded += String.fromCharCode(data.fold[byte]);
    }
    return folded;
  }

  // Each category option's page, bits and folded label, as the selection
  // page with nothing chosen shows it.
  let categoryLabels = null;
  function labels() {
    if (categoryLabels) return categoryLabels;
    categoryLabels = [];
    data.selection.forEach((kit, page) => {
      if (!kit) return;
      const screen = new Screen(kit.none);
      for (let row = 1; row <= ROWS; ++row) {
        for (const column of [0, 1]) {
          const value = kit.grid[row - 1][column] >>> 0;
          if (value === 0) continue;
          const bytes = [];
          for (let at = column * 40 + 5; at <= column * 40 + 39; ++at) bytes.push(screen.glyph(at, row));
          // Only blanks are trimmed: other bytes fold to letters (0xA0 is á).
          const text = foldedBytes(bytes).replace(/^ +| +$/g, "");
          if (text !== "") categoryLabels.push({page: page, value: value, text: text});
        }
      }
    });
    return categoryLabels;
  }

  function boardHolds(index, text) {
    const board = data.boards[index];
    if (foldedBytes(hexBytes(board[0])).includes(text)) return true;
    const bits = [board[3], board[1], board[2]];  // pages 0, 1 and 2
    return labels().some((label) => ((bits[label.page] & label.value) >>> 0) !== 0 && label.text.includes(text));
  }

  // The box under the menu; "/" on the menu goes to it, as it opens the
  // browser's find line. Typing filters the list from its first page.
  function addFindBox() {
    const box = document.createElement("div");
    box.className = "find";
    const label = document.createElement("label");
    label.textContent = "Find a board by name, place or software: ";
    const input = document.createElement("input");
    input.type = "search";
    input.id = "find";
    input.autocomplete = "off";
    input.spellcheck = false;
    input.value = state.find;
    label.appendChild(input);
    box.appendChild(label);
    screenElement.after(box);
    input.addEventListener("input", () => {
      state.find = input.value;
      menu.matched = matchedRecords();
      state.page = 0;
      state.slot = 0;
      composeMenu();
      showMenu();
    });
    return input;
  }

  // ---------------------------------------------------------------- menu

  // The browser's selection rule: pages 1 and 2 together need one chosen
  // category when any is chosen there; page 0 needs one of every group in
  // which any is chosen.
  function matches(board) {
    const wanted = state.wanted;
    let selected = (wanted[1] | wanted[2]) === 0 || ((board[1] & wanted[1]) | (board[2] & wanted[2])) !== 0;
    const met = board[3] & wanted[0];
    for (const group of data.groups) selected = selected && ((wanted[0] & group) === 0 || (met & group) !== 0);
    return selected;
  }

  function matchedRecords() {
    const text = foldedText(state.find);
    const matched = [];
    data.boards.forEach((board, index) => {
      if (matches(board) && (text === "" || (text !== null && boardHolds(index, text)))) matched.push(index);
    });
    return matched;
  }

  const slotRow = (slot) => 8 + (slot % SLOTS_PER_COLUMN);
  const slotMarkerColumn = (slot) => Math.floor(slot / SLOTS_PER_COLUMN) * 40 + 2;
  const slotNameColumn = (slot) => slotMarkerColumn(slot) + 3;

  const menu = {matched: [], screen: null, entries: 0, lastPage: 0, drawnSlot: 0};

  function drawMarker(slot, first) {
    const kit = data.menu;
    if (!first) {
      const markerAttribute = parseInt(kit.marker.substr(2, 2), 16);
      for (let i = 0; i < 3; ++i)
        menu.screen.put(slotMarkerColumn(menu.drawnSlot) + i, slotRow(menu.drawnSlot), 32, markerAttribute);
    }
    menu.screen.putCells(slotMarkerColumn(slot), slotRow(slot), kit.marker);
    menu.screen.fillRow(1, kit.parkAttribute);
    menu.drawnSlot = slot;
  }

  // Draws the menu page as the browser does: background, counts, the names
  // of the page, the hints, the marker.
  function composeMenu() {
    const kit = data.menu;
    const count = menu.matched.length;
    if (count < 1) {
      menu.screen = new Screen(kit.empty);
      menu.entries = 0;
      return;
    }
    const screen = new Screen(kit.base);
    const label = hexBytes(kit.countLabel);
    for (let i = 0; i < label.length; i += 2) screen.put(56 + i / 2, 4, label[i], label[i + 1]);
    screen.moveTo(56 + label.length / 2, 4);
    screen.write(Array.from(String(count + kit.countOffset), (c) => c.charCodeAt(0)), kit.countAttribute);
    menu.lastPage = Math.floor((count - 1) / BOARDS_PER_PAGE);
    if (state.page > menu.lastPage) state.page = menu.lastPage;
    const first = state.page * BOARDS_PER_PAGE;
    menu.entries = Math.min(BOARDS_PER_PAGE, count - first);
    for (let slot = 0; slot < menu.entries; ++slot) {
      screen.moveTo(slotNameColumn(slot), slotRow(slot));
      screen.write(hexBytes(data.boards[menu.matched[first + slot]][0]), kit.nameAttribute);
    }
    if (menu.lastPage > 0) {
      const hint = state.page === 0 ? kit.firstHint : state.page === menu.lastPage ? kit.lastHint : kit.middleHint;
      if (hint) screen.putCells(1, 23, hint);
    }
    menu.screen = screen;
    if (state.slot >= menu.entries) state.slot = menu.entries - 1;
    drawMarker(state.slot, true);
  }

  function menuLinks() {
    const links = [];
    const screen = menu.screen;
    const first = state.page * BOARDS_PER_PAGE;
    for (let slot = 0; slot < menu.entries; ++slot) {
      links.push({row: slotRow(slot), first: slotMarkerColumn(slot), last: Math.min(COLUMNS, slotNameColumn(slot) + 33),
                  href: "board-" + menu.matched[first + slot] + ".html", key: "slot:" + slot});
    }
    if (state.page < menu.lastPage) linkText(screen, 23, "PG DN", menuFile(), links);
    if (state.page > 0) linkText(screen, 23, "PG UP", menuFile(), links);
    linkTextAnywhere(screen, "S to select categories", "select-1.html", links);
    linkTextAnywhere(screen, "ESC to exit the program", "farewell.html", links);
    return links;
  }

  function showMenu() {
    render(menu.screen, menuLinks());
    if (menu.entries === 0) {
      setHeading("No board selected", "Selection criteria too strict: no board selected");
    } else {
      const pages = menu.lastPage + 1;
      setHeading("Menu, page " + (state.page + 1) + " of " + pages,
                 "Menu of boards, page " + (state.page + 1) + " of " + pages);
    }
    history.replaceState(null, "", hash());
  }

  // One key on the menu; the browser's moves.
  function menuKey(key) {
    if (menu.entries === 0) {
      if (key === 27) go("farewell.html");
      else if (key === 115 || key === 83) go("select-1.html");
      return;
    }
    if (key === 27) return go("farewell.html");
    if (key === 115 || key === 83) return go("select-1.html");
    if (key === 13 || key === 32) {
      return go("board-" + menu.matched[state.page * BOARDS_PER_PAGE + state.slot] + ".html");
    }
    const entries = menu.entries;
    let redraw = false;
    switch (String.fromCharCode(key)) {
      case "8": state.slot = state.slot === 0 ? entries - 1 : state.slot - 1; break;
      case "2": state.slot = state.slot >= entries - 1 ? 0 : state.slot + 1; break;
      case "4":
      case "6":
        if (state.slot >= SLOTS_PER_COLUMN) state.slot -= SLOTS_PER_COLUMN;
        else if (state.slot + SLOTS_PER_COLUMN < entries) state.slot += SLOTS_PER_COLUMN;
        break;
      case "7":
        state.slot = 0;
        if (state.page !== 0) { state.page = 0; redraw = true; }
        break;
      case "1":
        if (state.page < menu.lastPage) {
          state.slot = BOARDS_PER_PAGE - 1;
          state.page = menu.lastPage;
          redraw = true;
        } else {
          state.slot = entries - 1;
        }
        break;
      case "9":
        if (state.page > 0) { --state.page; redraw = true; }
        break;
      case "3":
        if (state.page < menu.lastPage) { ++state.page; redraw = true; }
        break;
      default:
        return;
    }
    if (redraw) composeMenu();
    else drawMarker(state.slot, false);
    showMenu();
  }

  function startMenu(place) {
    menu.matched = matchedRecords();
    state.page = place.hasPage ? place.page : Number(body.dataset.index) || 0;
    state.slot = place.slot;
    composeMenu();
    showMenu();
  }

  // ----------------------------------------------------------- selection

  const selection = {page: 0, row: 1, column: 0, previous: null, screen: null};

  function pageKit(page) { return data.selection[page]; }
  function optionValue(place) {
    const kit = pageKit(place.page);
    return kit ? kit.grid[place.row - 1][place.column] >>> 0 : 0;
  }
  function optionSelected(place) {
    return ((optionValue(place) & state.wanted[place.page]) >>> 0) !== 0;
  }
  const markerColumn = (column) => column * 40 + 2;

  // The page as the browser draws it: the chosen options' arrows are those
  // of the page drawn with every option chosen.
  function drawSelectionPage(page) {
    const kit = pageKit(page);
    const screen = new Screen(kit.none);
    const all = new Screen(kit.all);
    for (let row = 1; row <= ROWS; ++row) {
      for (let column = 0; column < 2; ++column) {
        const value = kit.grid[row - 1][column] >>> 0;
        if (value !== 0 && ((value & state.wanted[page]) >>> 0) !== 0) screen.copyCells(all, markerColumn(column), row, 3);
      }
    }
    selection.screen = screen;
  }

  function nextRow(row, step) {
    const moved = row + step;
    if (moved < 1) return ROWS;
    if (moved > ROWS) return 1;
    return moved;
  }

  function stepMarker(step) {
    const kit = pageKit(selection.page);
    for (const column of [selection.column, 1 - selection.column]) {
      let row = selection.row;
      for (let i = 0; i < ROWS; ++i) {
        row = nextRow(row, step);
        if (kit.grid[row - 1][column] !== 0) {
          selection.row = row;
          selection.column = column;
          return;
        }
      }
    }
  }

  function placeAtStart() {
    const kit = pageKit(selection.page);
    selection.row = 1;
    selection.column = 0;
    for (const column of [0, 1]) {
      for (let row = 1; row <= ROWS; ++row) {
        if (kit.grid[row - 1][column] !== 0) {
          selection.row = row;
          selection.column = column;
          return;
        }
      }
    }
  }

  function drawSelectionMarker(place, colour, text) {
    const background = pageKit(selection.page).park & 0x70;
    selection.screen.moveTo(markerColumn(place.column), place.row);
    selection.screen.write(Array.from(text, (c) => c.charCodeAt(0)), background | colour);
  }

  function updateSelectionMarker() {
    const current = {page: selection.page, row: selection.row, column: selection.column};
    const previous = selection.previous;
    const moved = current.row !== previous.row || current.column !== previous.column;
    if (moved && current.page === previous.page && optionValue(previous) !== 0)
      drawSelectionMarker(previous, 12, optionSelected(previous) ? "-->" : "   ");
    selection.previous = current;
    if (optionValue(current) !== 0) drawSelectionMarker(current, optionSelected(current) ? 15 : 10, "-->");
    selection.screen.fillRow(1, pageKit(selection.page).park & 0x70);
  }

  function showSelection() {
    const screen = selection.screen;
    const page = selection.page;
    const kit = pageKit(page);
    const links = [];
    for (let row = 1; row <= ROWS; ++row) {
      for (let column = 0; column < 2; ++column) {
        if (kit.grid[row - 1][column] === 0) continue;
        links.push({row: row, first: markerColumn(column), last: Math.min(COLUMNS, column * 40 + 39),
                    href: "#option-" + column + "-" + row, key: "option:" + column + ":" + row});
      }
    }
    if (page < 2) linkTextAnywhere(screen, "PG DN - Next Page", "select-" + (page + 2) + ".html", links);
    if (page > 0) linkTextAnywhere(screen, "PG UP - Previous Page", "select-" + page + ".html", links);
    linkTextAnywhere(screen, "RETURN - Exit", menuFile(), links);
    linkTextAnywhere(screen, "ESC - Select All and Exit", menuFile(), links);
    render(screen, links);
    setHeading("Categories, page " + (page + 1) + " of 3", "Choose categories, page " + (page + 1) + " of 3");
    history.replaceState(null, "", hash());
  }

  // Turns to another page; false when its file was missing, which the
  // browser answers with the missing-file screen (that page's own file here).
  function turnPage(delta, step) {
    const page = selection.page + delta;
    if (page >= 0 && page < 3) {
      if (!pageKit(page)) {
        go("select-" + (page + 1) + ".html");
        return false;
      }
      selection.page = page;
      drawSelectionPage(page);
    }
    if (optionValue(selection) === 0) stepMarker(step);
    return true;
  }

  function jump(row, column, step) {
    selection.row = row;
    selection.column = column;
    if (optionValue(selection) === 0) stepMarker(step);
  }

  function selectionKey(key) {
    switch (key) {
      case 13: return go(menuFile());
      case 27:
      case 113:
        state.wanted = [0, 0, 0];
        return go(menuFile());
      case 32: state.wanted[selection.page] = (state.wanted[selection.page] ^ optionValue(selection)) >>> 0; break;
      case 56: stepMarker(-1); break;
      case 50: stepMarker(1); break;
      case 52:
      case 54: {
        const other = 1 - selection.column;
        if (pageKit(selection.page).grid[selection.row - 1][other] !== 0) selection.column = other;
        break;
      }
      case 51: if (!turnPage(1, 1)) return; break;
      case 57: if (!turnPage(-1, -1)) return; break;
      case 55: jump(ROWS, 1, -1); break;
      case 49: jump(1, 0, 1); break;
      default: return;
    }
    updateSelectionMarker();
    showSelection();
  }

  // A click on an option: the marker goes there and switches it.
  function clickOption(column, row) {
    selection.column = column;
    selection.row = row;
    updateSelectionMarker();
    selectionKey(32);
  }

  function startSelection() {
    selection.page = Number(body.dataset.index) || 0;
    if (!pageKit(selection.page)) return false;
    drawSelectionPage(selection.page);
    placeAtStart();
    selection.previous = {page: selection.page, row: selection.row, column: selection.column};
    updateSelectionMarker();
    showSelection();
    return true;
  }

  // ---------------------------------------------------------------- keys

  const NAMED_KEYS = {
    ArrowUp: 56, ArrowDown: 50, ArrowLeft: 52, ArrowRight: 54, Home: 55, End: 49,
    PageUp: 57, PageDown: 51, Enter: 13, Escape: 27, Delete: 83, " ": 32,
  };

  // The PC key byte of a key press, or null for keys the page leaves alone
  // (modifiers, Tab for moving the focus, shortcuts).
  function keyByte(event) {
    if (event.ctrlKey || event.altKey || event.metaKey) return null;
    if (event.key in NAMED_KEYS) return NAMED_KEYS[event.key];
    if (event.key.length === 1 && event.key.charCodeAt(0) < 128) return event.key.charCodeAt(0);
    return null;
  }

  // Links to the site's own pages carry the state; a board's telnet, ssh or
  // web address is followed as it is.
  const isSitePage = (href) => !/^[a-z][a-z0-9+.-]*:/i.test(href);
  function firstSiteLink() {
    return Array.from(screenElement.querySelectorAll("a")).find((a) => isSitePage(a.getAttribute("href")));
  }

  // The page's first link, followed with the state: "press any key" pages.
  function followFirstLink() {
    const link = firstSiteLink();
    if (link) go(link.getAttribute("href"));
  }

  const place = readHash();
  const kind = body.dataset.screen;
  let onKey = null;
  let findBox = null;
  if (kind === "intro" || kind === "board") {
    state.page = place.page;
    state.slot = place.slot;
    if (kind === "board" && place.hasPage) {
      const back = firstSiteLink();
      if (back) back.setAttribute("href", menuFile());
    } else if (kind === "board") {
      // Opened from the unfiltered menu's own link: the menu page it is on.
      const record = Number(body.dataset.index) || 0;
      state.page = Math.floor(record / BOARDS_PER_PAGE);
      state.slot = record % BOARDS_PER_PAGE;
    }
    onKey = followFirstLink;
  } else if (kind === "menu") {
    startMenu(place);
    findBox = addFindBox();
    onKey = menuKey;
  } else if (kind === "empty") {
    menu.entries = 0;
    onKey = menuKey;
  } else if (kind === "selection") {
    state.page = place.page;
    state.slot = place.slot;
    onKey = startSelection() ? selectionKey : followFirstLink;
  }

  document.addEventListener("keydown", (event) => {
    if (findBox && event.target === findBox) {
      // Enter or Esc hands the keys back to the menu, the list kept.
      if (event.key === "Enter" || event.key === "Escape") {
        event.preventDefault();
        findBox.blur();
      }
      return;
    }
    const key = keyByte(event);
    if (key === null || !onKey) return;
    if (findBox && key === 47) {
      event.preventDefault();
      findBox.focus();
      return;
    }
    // Enter on a link the reader moved the focus to follows that link.
    if (key === 13 && event.target instanceof Element && event.target.closest("a")) return;
    event.preventDefault();
    onKey(key);
  });

  // Links carry the state; names and options act as their keys do.
  screenElement.addEventListener("click", (event) => {
    const link = event.target.closest("a");
    if (!link || !isSitePage(link.getAttribute("href"))) return;
    event.preventDefault();
    const key = link.dataset.key || "";
    if (key.startsWith("slot:") && kind === "menu") {
      state.slot = Number(key.slice(5));
      go(link.getAttribute("href"));
    } else if (key.startsWith("option:") && kind === "selection") {
      const parts = key.split(":");
      clickOption(Number(parts[1]), Number(parts[2]));
    } else {
      const href = link.getAttribute("href");
      if (kind === "selection" && href.startsWith("menu-")) {
        selectionKey(link.textContent.startsWith("ESC") ? 27 : 13);
      } else if (kind === "menu" && /^PG (UP|DN)$/.test(link.textContent)) {
        menuKey(link.textContent === "PG UP" ? 57 : 51);
      } else if (kind === "selection" && /^PG (UP|DN)/.test(link.textContent)) {
        selectionKey(link.textContent.startsWith("PG UP") ? 57 : 51);
      } else {
        go(href);
      }
    }
  });
})();

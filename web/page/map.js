// The operating map view: two parameters over a grid, computed by the module as
// feedzone-cli map computes it and coloured as its plot is, in a worker; drawn
// on a canvas as wide as the page allows, with the inputs' place marked and the
// value under the pointer read out.
(function () {
  'use strict';
  const FIELDS = ['from1', 'to1', 'steps1', 'from2', 'to2', 'steps2', 'quantity', 'p2'];
  const WIDEST = 760;
  // Below this width the key goes under the map rather than beside it.
  const NARROW = 600;
  let AREA = { left: 70, top: 30, width: 480, height: 390 };
  let shared = null;
  let run = null;
  let shown = null;

  const value = (id) => shared.byId('map-' + id).value;

  function request() {
    const texts = { texts: shared.texts(), bulkDensity: shared.bulkDensity() };
    for (const id of ['p1', 'from1', 'to1', 'steps1', 'p2', 'from2', 'to2', 'steps2', 'case', 'quantity']) {
      texts[id] = value(id);
    }
    texts.log1 = shared.byId('map-log1').checked ? 'yes' : 'no';
    texts.log2 = shared.byId('map-log2').checked ? 'yes' : 'no';
    return texts;
  }

  function text(context, words, x, y, align) {
    context.textAlign = align;
    context.fillText(words, x, y);
  }

  function drawAxes(context, answer) {
    const bottom = AREA.top + AREA.height;
    context.strokeStyle = context.fillStyle = '#000';
    context.strokeRect(AREA.left, AREA.top, AREA.width, AREA.height);
    answer.ticks[0].forEach((tick) => {
      const x = AREA.left + tick.at * AREA.width;
      context.beginPath(); context.moveTo(x, bottom); context.lineTo(x, bottom + 5); context.stroke();
      text(context, tick.label, x, bottom + 18, 'center');
    });
    answer.ticks[1].forEach((tick) => {
      const y = bottom - tick.at * AREA.height;
      context.beginPath(); context.moveTo(AREA.left - 5, y); context.lineTo(AREA.left, y); context.stroke();
      text(context, tick.label, AREA.left - 8, y + 4, 'right');
    });
    text(context, answer.axisTitles[0], AREA.left + AREA.width / 2, bottom + 40, 'center');
    text(context, answer.title, AREA.left + AREA.width / 2, 18, 'center');
    context.save();
    context.translate(14, AREA.top + AREA.height / 2);
    context.rotate(-Math.PI / 2);
    text(context, answer.axisTitles[1], 0, 0, 'center');
    context.restore();
  }

  // The key beside the map, or under it on a narrow page.
  function keyPlace() {
    return AREA.narrow ? { x: AREA.left, top: AREA.top + AREA.height + 70, height: 120 }
      : { x: AREA.left + AREA.width + 25, top: AREA.top, height: 200 };
  }

  function drawKey(context, answer) {
    const { x, top, height } = keyPlace();
    answer.colorBar.forEach((colour, k) => {
      context.fillStyle = colour;
      context.fillRect(x, top + height * (1 - (k + 1) / answer.colorBar.length), 18, height / answer.colorBar.length + 1);
    });
    context.fillStyle = '#000';
    context.strokeRect(x, top, 18, height);
    text(context, answer.quantityTitle, x, top - 8, 'left');
    if (answer.high !== undefined) {
      text(context, answer.high, x + 24, top + 10, 'left');
      text(context, answer.low, x + 24, top + height, 'left');
    }
    const entries = answer.legend.slice();
    if (answer.limitName !== undefined) {
      entries.push({ label: answer.limitName, colour: '#d62728' });
    }
    entries.forEach((entry, k) => {
      const left = AREA.narrow ? x + 110 : x;
      const y = AREA.narrow ? top + 22 * k - 10 : top + height + 30 + 22 * k;
      context.fillStyle = entry.colour;
      context.fillRect(left, y, 14, 14);
      context.fillStyle = '#000';
      text(context, entry.label, left + 20, y + 12, 'left');
    });
  }

  function drawLimit(context, points) {
    context.save();
    context.beginPath();
    context.rect(AREA.left, AREA.top, AREA.width, AREA.height);
    context.clip();
    context.strokeStyle = '#d62728';
    context.lineWidth = 2;
    context.setLineDash([6, 4]);
    context.beginPath();
    let drawing = false;
    for (let k = 0; k < points.length; k += 2) {
      const x = AREA.left + points[k] * AREA.width;
      const y = AREA.top + (1 - points[k + 1]) * AREA.height;
      if (!Number.isFinite(x) || !Number.isFinite(y)) {
        drawing = false;
      } else if (drawing) {
        context.lineTo(x, y);
      } else {
        context.moveTo(x, y);
        drawing = true;
      }
    }
    context.stroke();
    context.restore();
  }

  // The canvas as wide as its place, at most WIDEST pixels, so that its text
  // keeps its size on a narrow page.
  function layOut(canvas) {
    const width = Math.min(WIDEST, Math.max(300, canvas.parentElement.clientWidth));
    const narrow = width < NARROW;
    AREA = narrow ? { left: 70, top: 30, width: width - 90, height: Math.round((width - 90) * 0.8), narrow }
      : { left: 70, top: 30, width: width - 280, height: 390, narrow };
    canvas.width = width;
    canvas.height = narrow ? AREA.top + AREA.height + 210 : 480;
  }

  // The inputs' place: a cross, where it lies on the map.
  function drawDesign(context, design) {
    const [across, upwards] = design;
    if (!(across >= 0 && across <= 1 && upwards >= 0 && upwards <= 1)) {
      return;
    }
    const x = AREA.left + across * AREA.width;
    const y = AREA.top + (1 - upwards) * AREA.height;
    context.save();
    for (const [colour, width] of [['#fff', 5], ['#000', 2]]) {
      context.strokeStyle = colour;
      context.lineWidth = width;
      context.beginPath();
      context.moveTo(x - 8, y); context.lineTo(x + 8, y);
      context.moveTo(x, y - 8); context.lineTo(x, y + 8);
      context.stroke();
    }
    context.restore();
  }

  // The point under the pointer, its place and its value, as the module computed them.
  function readOut(event) {
    const canvas = shared.byId('map-canvas');
    const pointer = shared.byId('map-pointer');
    if (shown === null) {
      pointer.textContent = '';
      return;
    }
    const scale = canvas.width / canvas.clientWidth;
    const across = (event.offsetX * scale - AREA.left) / AREA.width;
    const upwards = 1 - (event.offsetY * scale - AREA.top) / AREA.height;
    if (across < 0 || across > 1 || upwards < 0 || upwards > 1) {
      pointer.textContent = '';
      return;
    }
    const i = Math.round(across * (shown.rows - 1));
    const j = Math.round(upwards * (shown.columns - 1));
    const value = shown.values[(shown.columns - 1 - j) * shown.rows + i];
    const number = (x) => String(Number(x.toPrecision(6)));
    pointer.textContent = `Under the pointer: ${shown.axisTitles[0]} ${number(shown.across[i])}, ` +
      `${shown.axisTitles[1]} ${number(shown.upwards[j])}: ` +
      (Number.isNaN(value) ? 'the case faults' : `${shown.quantityTitle} ${number(value)}`) + '.';
  }

  async function draw() {
    const canvas = shared.byId('map-canvas');
    canvas.dataset.drawn = 'running';
    shared.markStale(canvas, true);
    const asked = request();
    const answer = await run('map', asked, (progress) => shared.showProgress('map-progress', progress));
    if (answer === null) {
      return;
    }
    if (answer.error === undefined) {
      answer.axisTitles = [asked.p1, asked.p2].map((index) => shared.parameterName(shared.tables.parameters[index]));
    }
    shared.showProgress('map-progress', null);
    shared.markStale(canvas, false);
    for (const field of FIELDS) {
      shared.markField(shared.byId('map-' + field), answer.field === field ? answer.error : '');
    }
    shared.byId('map-status').textContent = answer.error === undefined ? '' : 'No map: ' + answer.error + '.';
    canvas.dataset.drawn = answer.error === undefined ? 'yes' : 'no';
    shown = answer.error === undefined ? answer : null;
    shared.byId('map-pointer').textContent = '';
    layOut(canvas);
    const context = canvas.getContext('2d');
    context.fillStyle = '#fff';
    context.fillRect(0, 0, canvas.width, canvas.height);
    if (answer.error !== undefined) {
      return;
    }
    context.font = '12px "DejaVu Sans", sans-serif';
    const cells = document.createElement('canvas');
    cells.width = answer.rows;
    cells.height = answer.columns;
    cells.getContext('2d').putImageData(new ImageData(answer.image, answer.rows, answer.columns), 0, 0);
    // Each point is a cell centred on its place: the image reaches half a cell beyond the axes.
    const cellWidth = AREA.width / (answer.rows - 1);
    const cellHeight = AREA.height / (answer.columns - 1);
    context.save();
    context.beginPath();
    context.rect(AREA.left, AREA.top, AREA.width, AREA.height);
    context.clip();
    context.imageSmoothingEnabled = false;
    context.drawImage(cells, AREA.left - cellWidth / 2, AREA.top - cellHeight / 2,
      AREA.width + cellWidth, AREA.height + cellHeight);
    context.restore();
    if (answer.limit !== undefined) {
      drawLimit(context, answer.limit);
    }
    drawDesign(context, answer.design);
    drawAxes(context, answer);
    drawKey(context, answer);
  }

  window.feedzonePage.views.push({
    start(given) {
      shared = given;
      run = shared.runner();
      // Which speed and which length of the zone give the output wanted.
      for (const [id, initial] of [['p1', '5'], ['p2', '2']]) {
        shared.tables.parameters.forEach((parameter, index) =>
          shared.byId('map-' + id).add(new Option(shared.parameterName(parameter), String(index))));
        shared.byId('map-' + id).value = initial;
      }
      shared.tables.caseNames.forEach((name, index) => shared.byId('map-case').add(new Option(name, String(index + 1))));
      shared.byId('map-form').addEventListener('input', shared.debounced(draw));
      shared.byId('map-form').addEventListener('change', shared.debounced(draw));
      shared.byId('map-canvas').addEventListener('mousemove', readOut);
      shared.byId('map-canvas').addEventListener('mouseleave', () => { shared.byId('map-pointer').textContent = ''; });
    },
    update: draw,
  });
}());

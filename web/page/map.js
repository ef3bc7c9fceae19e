// The operating map view: two parameters over a grid, computed by the module as
// feedzone-cli map computes it and coloured as its plot is; drawn on a canvas.
(function () {
  'use strict';
  const FIELDS = ['from1', 'to1', 'steps1', 'from2', 'to2', 'steps2', 'quantity', 'p2'];
  const AREA = { left: 70, top: 30, width: 480, height: 390 };
  let shared = null;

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

  function drawKey(context, answer) {
    const x = AREA.left + AREA.width + 25;
    const height = 200;
    answer.colorBar.forEach((colour, k) => {
      context.fillStyle = colour;
      context.fillRect(x, AREA.top + height * (1 - (k + 1) / answer.colorBar.length), 18, height / answer.colorBar.length + 1);
    });
    context.fillStyle = '#000';
    context.strokeRect(x, AREA.top, 18, height);
    text(context, answer.quantityTitle, x, AREA.top - 8, 'left');
    if (answer.high !== undefined) {
      text(context, answer.high, x + 24, AREA.top + 10, 'left');
      text(context, answer.low, x + 24, AREA.top + height, 'left');
    }
    const entries = answer.legend.slice();
    if (answer.limitName !== undefined) {
      entries.push({ label: answer.limitName, colour: '#d62728' });
    }
    entries.forEach((entry, k) => {
      const y = AREA.top + height + 30 + 22 * k;
      context.fillStyle = entry.colour;
      context.fillRect(x, y, 14, 14);
      context.fillStyle = '#000';
      text(context, entry.label, x + 20, y + 12, 'left');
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

  function draw() {
    const answer = shared.call('map', request());
    for (const field of FIELDS) {
      shared.markField(shared.byId('map-' + field), answer.field === field ? answer.error : '');
    }
    shared.byId('map-status').textContent = answer.error === undefined ? '' : answer.error;
    const canvas = shared.byId('map-canvas');
    canvas.dataset.drawn = answer.error === undefined ? 'yes' : 'no';
    if (answer.error !== undefined) {
      return;
    }
    const context = canvas.getContext('2d');
    context.fillStyle = '#fff';
    context.fillRect(0, 0, canvas.width, canvas.height);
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
    drawAxes(context, answer);
    drawKey(context, answer);
  }

  window.feedzonePage.views.push({
    start(given) {
      shared = given;
      for (const [id, initial] of [['p1', '5'], ['p2', '6']]) {
        shared.tables.parameters.forEach((parameter, index) =>
          shared.byId('map-' + id).add(new Option(parameter.axisTitle, String(index))));
        shared.byId('map-' + id).value = initial;
      }
      shared.tables.caseNames.forEach((name, index) => shared.byId('map-case').add(new Option(name, String(index + 1))));
      shared.byId('map-form').addEventListener('input', shared.debounced(draw));
      shared.byId('map-form').addEventListener('change', shared.debounced(draw));
    },
    update: draw,
  });
}());

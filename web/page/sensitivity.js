// The page's sensitivity view: the tornado chart of the chosen case, computed
// by the module in a worker for the inputs above and redrawn with every change of them, of
// the case or of the change; and its rows as feedzone-cli sensitivity's table.
// The chart is an SVG drawn here from the module's rows, largest swing on top:
// bars from the base output to the outputs at p(1 - r) and p(1 + r), a side
// outside the physical range hatched, a row whose case faults at a side shaded.
'use strict';

(function () {
  const SVG = 'http://www.w3.org/2000/svg';
  const WIDTH = 900;
  const ROW_HEIGHT = 32;
  const BAR_HEIGHT = 22;
  const LABEL_WIDTH = 210;
  const RIGHT_MARGIN = 20;
  const TOP = 10;
  const AXIS_HEIGHT = 44;
  const TICKS = 6;

  const COLUMNS = ['param', 'value', 'low', 'high', 'Q_low', 'Q_high', 'elasticity', 'status_low', 'status_high',
    'validity_low', 'validity_high'];

  let shared = null;
  let run = null;

  function element(name, attributes, text) {
    const node = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes)) {
      node.setAttribute(key, String(value));
    }
    if (text !== undefined) {
      node.textContent = text;
    }
    return node;
  }

  function sideLabel(side) {
    return side.end === 'fault' ? `${side.valueText} (fault)` : side.valueText;
  }

  // A tick distance of 1, 2 or 5 times a power of ten for about TICKS ticks.
  function tickStep(span) {
    const rough = span / TICKS;
    const power = 10 ** Math.floor(Math.log10(rough));
    return [1, 2, 5, 10].map((factor) => factor * power).find((step) => step >= rough);
  }

  function hatch(id, colour) {
    const pattern = element('pattern', { id, patternUnits: 'userSpaceOnUse', width: 8, height: 8,
      patternTransform: 'rotate(45)' });
    pattern.append(element('rect', { width: 8, height: 8, fill: 'white' }),
      element('line', { x1: 0, y1: 0, x2: 0, y2: 8, stroke: colour, 'stroke-width': 3 }));
    return pattern;
  }

  function draw(answer) {
    const rows = answer.rows;
    const plotWidth = WIDTH - LABEL_WIDTH - RIGHT_MARGIN;
    const height = TOP + rows.length * ROW_HEIGHT + AXIS_HEIGHT;
    const x = (q) => LABEL_WIDTH + (q - answer.low) / (answer.high - answer.low) * plotWidth;
    const svg = element('svg', { viewBox: `0 0 ${WIDTH} ${height}`, width: '100%', role: 'img',
      'aria-labelledby': 'sensitivity-caption' });
    const definitions = element('defs', {});
    definitions.append(hatch('sensitivity-hatch-low', answer.colours.low),
      hatch('sensitivity-hatch-high', answer.colours.high));
    svg.append(definitions);
    const step = tickStep(answer.high - answer.low);
    for (let tick = Math.ceil(answer.low / step) * step; tick <= answer.high; tick += step) {
      const position = x(tick);
      svg.append(element('line', { x1: position, x2: position, y1: TOP, y2: TOP + rows.length * ROW_HEIGHT,
        stroke: '#d0d0d0' }));
      svg.append(element('text', { x: position, y: TOP + rows.length * ROW_HEIGHT + 16, 'text-anchor': 'middle',
        'font-size': 12 }, String(Number(tick.toPrecision(6)))));
    }
    svg.append(element('text', { x: LABEL_WIDTH + plotWidth / 2, y: height - 6, 'text-anchor': 'middle',
      'font-size': 13 }, `Q (cm³/s) of case ${answer.case}`));
    rows.forEach((row, rank) => {
      const top = TOP + rank * ROW_HEIGHT;
      const group = element('g', { 'data-param': row.param });
      if (row.low.end === 'fault' || row.high.end === 'fault') {
        group.append(element('rect', { x: LABEL_WIDTH, y: top, width: plotWidth, height: ROW_HEIGHT,
          fill: answer.colours.fault, 'data-mark': 'fault' }));
      }
      group.append(element('text', { x: LABEL_WIDTH - 8, y: top + ROW_HEIGHT / 2 + 4, 'text-anchor': 'end',
        'font-size': 13 }, `${row.param}  ${sideLabel(row.low)} | ${sideLabel(row.high)}`));
      for (const [name, side] of [['low', row.low], ['high', row.high]]) {
        if (side.Q === null) {
          continue;
        }
        const left = Math.min(x(row.anchor), x(side.Q));
        const outside = side.end === 'outside';
        const bar = element('rect', { x: left, y: top + (ROW_HEIGHT - BAR_HEIGHT) / 2,
          width: Math.max(Math.abs(x(side.Q) - x(row.anchor)), 0.5), height: BAR_HEIGHT,
          fill: outside ? `url(#sensitivity-hatch-${name})` : answer.colours[name],
          stroke: answer.colours[name], 'data-side': name, 'data-mark': side.end });
        bar.append(element('title', {}, `${row.param} = ${side.valueText}: Q = ${side.QText} cm³/s, ` +
          `${side.status}${side.validity === null ? '' : ', outside the physical range: ' + side.validity}`));
        group.append(bar);
      }
      svg.append(group);
    });
    if (answer.base !== null) {
      svg.append(element('line', { x1: x(answer.base), x2: x(answer.base), y1: TOP,
        y2: TOP + rows.length * ROW_HEIGHT, stroke: 'black', 'stroke-width': 2, 'data-base': answer.baseText }));
    }
    return svg;
  }

  function legend(answer) {
    const percent = `${Number((answer.change * 100).toPrecision(6))}%`;
    const items = [
      [answer.colours.low, `parameter ${percent} lower`],
      [answer.colours.high, `parameter ${percent} higher`],
      ['repeating-linear-gradient(45deg, #555 0 2px, white 2px 6px)', 'hatched: outside the physical range'],
      [answer.colours.fault, 'shaded row: the case faults at a side, marked (fault) in its label'],
      ['black', answer.base === null ? 'no base output: the case faults at the inputs'
        : `base output ${answer.baseText} cm³/s${answer.baseOutsideRange ? ', outside the physical range' : ''}`],
    ];
    return items.map(([colour, text]) => {
      const item = document.createElement('li');
      const swatch = document.createElement('span');
      swatch.className = 'swatch';
      swatch.style.background = colour;
      item.append(swatch, text);
      return item;
    });
  }

  function tableRows(answer) {
    return answer.rows.map((row) => {
      const line = document.createElement('tr');
      const cells = [row.param, row.valueText, row.low.valueText, row.high.valueText, row.low.QText, row.high.QText,
        row.elasticityText, row.low.status, row.high.status, row.low.validity ?? 'inside',
        row.high.validity ?? 'inside'];
      line.append(...cells.map((text, column) => {
        const cell = document.createElement(column === 0 ? 'th' : 'td');
        cell.textContent = text;
        if (column === 0) {
          cell.scope = 'row';
        }
        return cell;
      }));
      return line;
    });
  }

  async function update() {
    const byId = shared.byId;
    const answer = await run('sensitivity', {
      texts: shared.texts(),
      case: Number(byId('sensitivity-case').value),
      change: Number(byId('sensitivity-change').value),
    });
    if (answer === null) {
      return;
    }
    if (answer.error !== undefined) {
      byId('sensitivity-status').textContent = 'No sensitivity: ' + answer.error + '.';
      for (const id of ['sensitivity-plot', 'sensitivity-legend', 'sensitivity-body']) {
        byId(id).replaceChildren();
      }
      return;
    }
    byId('sensitivity-status').textContent = '';
    byId('sensitivity-plot').replaceChildren(draw(answer));
    byId('sensitivity-legend').replaceChildren(...legend(answer));
    byId('sensitivity-body').replaceChildren(...tableRows(answer));
  }

  window.feedzonePage.views.push({
    start(pageShared) {
      shared = pageShared;
      run = shared.runner();
      for (const id of ['sensitivity-case', 'sensitivity-change']) {
        shared.byId(id).addEventListener('change', update);
      }
      const head = document.createElement('tr');
      head.append(...COLUMNS.map((name) => {
        const cell = document.createElement('th');
        cell.scope = 'col';
        cell.textContent = name;
        return cell;
      }));
      shared.byId('sensitivity-head').replaceChildren(head);
    },
    update,
  });
}());

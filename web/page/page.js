// The page's own script: it builds the inputs from the core's parameter table,
// sends every request to the WebAssembly module (feedzone.js) and shows its
// answers; all numbers and words come from the module. Inputs are kept in the
// address (#D=6.5&H=1.4&...), so that a link shares a design and the back
// button steps through the changes.
'use strict';

(function () {
  const DEBOUNCE_MILLISECONDS = 150;
  const FRICTION_FROM = 7; // the three friction coefficients close the parameter table

  // What the benchmarks read: when the first results were shown, how long the
  // last sweep took from its request to its drawing, and the module's sweep alone.
  const page = {
    firstResultsMilliseconds: null,
    lastSweepMilliseconds: null,
    sweepDrawnAt: null,
    sweepOnly: () => ask('sweep', sweepRequest()),
    // The views other scripts of the page add, each { start(shared), update() }:
    // registered before the module has loaded, started once with what the page
    // shares, updated after every evaluation of inputs that read.
    views: [],
    // What views draw over the sweep plot, each called with the uPlot after every drawing.
    sweepLayers: [],
  };
  window.feedzonePage = page;

  let core = null;
  let tables = null;
  let inputs = [];
  let lastReport = null;
  let plot = null;
  let plotRanges = [];
  let plotTicks = [];
  let plotOutputs = { low: 0, high: 1 };
  let sweepStarted = 0;

  const byId = (id) => document.getElementById(id);

  function ask(name, request) {
    return JSON.parse(core[name](JSON.stringify(request)));
  }

  function debounced(action) {
    let timer = null;
    return () => {
      clearTimeout(timer);
      timer = setTimeout(action, DEBOUNCE_MILLISECONDS);
    };
  }

  // A field's reason for not reading, shown under it and tied to it.
  function markField(input, error) {
    const message = byId(input.id + '-error');
    if (error) {
      input.setAttribute('aria-invalid', 'true');
      message.textContent = error;
      message.hidden = false;
    } else {
      input.removeAttribute('aria-invalid');
      message.textContent = '';
      message.hidden = true;
    }
  }

  function download(name, text) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  // Six significant digits without trailing zeros, for the ends of a shaded range.
  const shortNumber = (value) => String(Number(value.toPrecision(6)));

  function showText(id, text) {
    const element = byId(id);
    element.textContent = text;
    element.hidden = text === '';
  }

  // ---- Inputs -------------------------------------------------------------

  // A labelled field for a number, with the place for its reason not to read
  // (see markField).
  function numberField(id, labelText, value) {
    const field = document.createElement('div');
    field.className = 'field';
    const label = document.createElement('label');
    label.htmlFor = id;
    label.textContent = labelText;
    const input = document.createElement('input');
    Object.assign(input, { id, type: 'text', value });
    input.setAttribute('inputmode', 'decimal');
    input.setAttribute('autocomplete', 'off');
    input.setAttribute('spellcheck', 'false');
    input.setAttribute('aria-describedby', id + '-error');
    const error = document.createElement('p');
    error.className = 'field-error';
    error.id = id + '-error';
    error.hidden = true;
    field.append(label, input, error);
    return { field, input };
  }

  function buildInputs() {
    tables.parameters.forEach((parameter, index) => {
      const { field, input } = numberField('input-' + parameter.name, parameter.label, parameter.defaultText);
      input.name = parameter.name;
      byId(index < FRICTION_FROM ? 'operating-fields' : 'friction-fields').append(field);
      inputs.push(input);
    });
    for (const select of [byId('solve-parameter'), byId('sweep-parameter')]) {
      tables.parameters.forEach((parameter, index) => select.add(new Option(parameter.axisTitle, String(index))));
    }
    byId('solve-parameter').value = '5';
    byId('sweep-parameter').value = '2';
  }

  const texts = () => inputs.map((input) => input.value);

  // ---- The address ----------------------------------------------------------

  function addressOfInputs() {
    const values = new URLSearchParams();
    tables.parameters.forEach((parameter, index) => values.set(parameter.name, inputs[index].value));
    if (byId('input-rho').value.trim() !== '') {
      values.set('rho', byId('input-rho').value);
    }
    return '#' + values.toString();
  }

  // Fills the inputs from the address; what does not read keeps its default.
  function inputsFromAddress() {
    const values = new URLSearchParams(location.hash.slice(1));
    const problems = [];
    const known = new Set(['rho']);
    tables.parameters.forEach((parameter, index) => {
      known.add(parameter.name);
      const text = values.get(parameter.name);
      inputs[index].value = parameter.defaultText;
      if (text !== null) {
        if (ask('readNumber', { text }).error) {
          problems.push(`${parameter.name} ('${text}')`);
        } else {
          inputs[index].value = text;
        }
      }
    });
    const density = values.get('rho');
    byId('input-rho').value = '';
    if (density !== null && density.trim() !== '') {
      if (ask('readNumber', { text: density }).error) {
        problems.push(`rho ('${density}')`);
      } else {
        byId('input-rho').value = density;
      }
    }
    for (const key of values.keys()) {
      if (!known.has(key)) {
        problems.push(`'${key}', which is no input`);
      }
    }
    const notice = byId('address-notice');
    notice.textContent = problems.length === 0 ? ''
      : `The page's address has values that do not read: ${problems.join(', ')}. ` +
        'The defaults are used for them.';
    notice.hidden = problems.length === 0;
  }

  // ---- Results ----------------------------------------------------------------

  function showResults(answer) {
    answer.fields.forEach((field, index) => markField(inputs[index], field.error));
    markField(byId('input-rho'), answer.bulkDensity.error);
    if (!answer.rows) {
      return false;
    }
    const body = byId('results-body');
    body.replaceChildren(...answer.rows.map((row) => {
      const line = document.createElement('tr');
      const head = document.createElement('th');
      head.scope = 'row';
      head.textContent = row.case;
      head.title = row.name;
      line.append(head);
      for (const value of [row.phi, row.Q, row.QPerRevolution, row.kgPerHour, row.status]) {
        const cell = document.createElement('td');
        cell.textContent = value === '' ? '–' : value;
        line.append(cell);
      }
      return line;
    }));
    if (answer.completed) {
      showText('run-status', 'The run completes: Case 1 to 4 computed, and the report is written.');
    } else {
      showText('run-status', `The run stops (${answer.runStatus}); the desktop program says: ` +
        `“${answer.windowMessage}”. There is no report.`);
    }
    showText('run-explanation', answer.explanation === '' ? '' : 'Why: ' + answer.explanation + '.');
    showText('run-warning', answer.warning === '' ? ''
      : 'Warning: the results describe no extruder, ' + answer.warning + '.');
    lastReport = answer.report;
    byId('download-report').disabled = !answer.completed;
    byId('download-note').textContent = answer.completed
      ? 'The report file the desktop program writes for these values (result.txt).'
      : 'No report: the run does not complete, as said above.';
    byId('limit-pr-max').textContent = answer.prMaxText;
    byId('limit-ln-pr-max').textContent = answer.lnPrMaxText;
    byId('limit-ld-min').textContent = answer.ldMinText;
    if (page.firstResultsMilliseconds === null) {
      page.firstResultsMilliseconds = performance.now();
    }
    return true;
  }

  // Computes the results; a change that reads goes into the address, as a new
  // entry of the history when the user made it.
  function evaluate(newEntry) {
    const answer = ask('evaluate', { texts: texts(), bulkDensity: byId('input-rho').value });
    if (!showResults(answer)) {
      return;
    }
    const address = addressOfInputs();
    if (address !== location.hash) {
      if (newEntry) {
        history.pushState(null, '', address);
      } else {
        history.replaceState(null, '', address);
      }
    }
    drawSweep();
    page.views.forEach((view) => view.update());
  }

  // ---- Solve ----------------------------------------------------------------

  function solve(event) {
    event.preventDefault();
    const answer = ask('solve', {
      texts: texts(),
      bulkDensity: byId('input-rho').value,
      parameter: Number(byId('solve-parameter').value),
      from: byId('solve-from').value,
      to: byId('solve-to').value,
      case: Number(byId('solve-case').value),
      target: byId('solve-target').value,
      unit: byId('solve-unit').value,
      log: byId('solve-log').checked,
      any: byId('solve-any').checked,
    });
    for (const field of ['from', 'to', 'target']) {
      markField(byId('solve-' + field), answer.field === field ? answer.error : '');
    }
    byId('solve-output').textContent = answer.error !== undefined ? answer.error : answer.text;
    byId('solve-result').dataset.solved = answer.solution !== undefined ? 'yes' : 'no';
  }

  // ---- Sweep ----------------------------------------------------------------

  function sweepRequest() {
    return {
      texts: texts(),
      bulkDensity: byId('input-rho').value,
      parameter: Number(byId('sweep-parameter').value),
      from: byId('sweep-from').value,
      to: byId('sweep-to').value,
      steps: byId('sweep-steps').value.trim(),
      log: byId('sweep-log').checked,
    };
  }

  // uPlot breaks a line at a null and joins across an undefined: a singular
  // point between two points gets a point of its own between them, null for
  // the case that jumps there, undefined for the others.
  function plotSeries(answer) {
    const broken = new Map();
    answer.breaks.forEach((indices, caseIndex) => {
      for (const index of indices) {
        broken.set(index, (broken.get(index) || new Set()).add(caseIndex));
      }
    });
    const x = [];
    const cases = answer.cases.map(() => []);
    answer.x.forEach((value, index) => {
      x.push(value);
      answer.cases.forEach((outputs, caseIndex) => cases[caseIndex].push(outputs[index]));
      const jumps = broken.get(index);
      if (jumps !== undefined) {
        const next = answer.x[index + 1];
        x.push(answer.log ? Math.sqrt(value * next) : (value + next) / 2);
        cases.forEach((outputs, caseIndex) => outputs.push(jumps.has(caseIndex) ? null : undefined));
      }
    });
    if (x.length > 1 && x[0] > x[x.length - 1]) {
      x.reverse();
      cases.forEach((outputs) => outputs.reverse());
    }
    return [x, ...cases];
  }

  function shadeRanges(u) {
    const context = u.ctx;
    context.save();
    for (const range of plotRanges) {
      const left = u.valToPos(range.from, 'x', true);
      const right = u.valToPos(range.to, 'x', true);
      context.fillStyle = range.colour;
      context.fillRect(Math.min(left, right), u.bbox.top, Math.abs(right - left), u.bbox.height);
    }
    context.restore();
  }

  // uPlot draws a line across a gap and clips it out between the pixels of the
  // points beside it; points a pixel apart leave nothing to clip, and the jump
  // through a singular point would stay drawn. Each gap spans two pixels at least.
  function widenedGaps(u, seriesIndex, first, last, gaps) {
    return gaps.map(([from, to]) => [Math.min(from, to) - 1, Math.max(from, to) + 1]);
  }

  function plotWidth() {
    return Math.max(280, byId('sweep-plot').clientWidth);
  }

  function makePlot(answer, data) {
    const options = {
      width: plotWidth(),
      height: 360,
      scales: {
        x: { time: false, distr: answer.log ? 3 : 1 },
        y: { range: () => [plotOutputs.low, plotOutputs.high] },
      },
      axes: [
        {
          label: answer.axisTitle,
          stroke: '#1a1a1a',
          grid: { stroke: '#d0d0d0' },
          // A logarithmic axis takes its ticks and labels from the module, as feedzone-cli's plot has them.
          ...(answer.ticks.length > 0 ? {
            splits: () => plotTicks.map((tick) => tick.value),
            values: () => plotTicks.map((tick) => tick.label),
          } : {}),
        },
        { label: 'Q (cm³/s)', stroke: '#1a1a1a', grid: { stroke: '#d0d0d0' }, size: 70 },
      ],
      series: [
        { label: answer.axisTitle },
        ...tables.caseNames.map((name, index) => ({
          label: name,
          stroke: tables.caseColours[index],
          width: 2,
          points: { show: false },
          gaps: widenedGaps,
        })),
      ],
      hooks: {
        drawClear: [shadeRanges],
        draw: [(u) => {
          page.sweepLayers.forEach((layer) => layer(u));
          page.sweepDrawnAt = performance.now();
          page.lastSweepMilliseconds = page.sweepDrawnAt - sweepStarted;
        }],
      },
    };
    plot = new uPlot(options, data, byId('sweep-plot'));
    plot.logarithmic = answer.log;
    plot.ticked = answer.ticks.length > 0;
    plot.axisTitle = answer.axisTitle;
  }

  function drawSweep() {
    sweepStarted = performance.now();
    const answer = ask('sweep', sweepRequest());
    for (const field of ['from', 'to', 'steps']) {
      markField(byId('sweep-' + field), answer.field === field ? answer.error : '');
    }
    if (answer.error !== undefined) {
      byId('sweep-status').textContent = 'No sweep: ' + answer.error + '.';
      return;
    }
    byId('sweep-status').textContent = '';
    plotRanges = answer.ranges;
    plotTicks = answer.ticks;
    plotOutputs = { low: answer.low, high: answer.high };
    const data = plotSeries(answer);
    if (plot === null || plot.logarithmic !== answer.log || plot.axisTitle !== answer.axisTitle ||
        plot.ticked !== answer.ticks.length > 0) {
      if (plot !== null) {
        plot.destroy();
      }
      makePlot(answer, data);
    } else {
      plot.setData(data);
    }
    byId('sweep-plot').setAttribute('aria-label',
      `Plot of Q of the four cases against ${answer.axisTitle}, from ${byId('sweep-from').value} ` +
      `to ${byId('sweep-to').value}; the CSV download holds its values.`);
    byId('sweep-plot').setAttribute('role', 'img');
    byId('sweep-ranges').replaceChildren(...answer.ranges.map((range) => {
      const item = document.createElement('li');
      const swatch = document.createElement('span');
      swatch.className = 'swatch';
      swatch.style.background = range.colour;
      item.append(swatch, `${range.label}: from ${shortNumber(range.from)} to ${shortNumber(range.to)}`);
      return item;
    }));
  }

  // A new swept parameter starts from half its value to one and a half times it.
  function sweepAroundValue() {
    const index = Number(byId('sweep-parameter').value);
    const reading = ask('readNumber', { text: inputs[index].value });
    const value = reading.error === undefined && reading.value !== 0
      ? reading.value : Number(tables.parameters[index].defaultText);
    byId('sweep-from').value = String(Number((value * 0.5).toPrecision(6)));
    byId('sweep-to').value = String(Number((value * 1.5).toPrecision(6)));
  }

  function downloadSweep() {
    const answer = ask('sweepCsv', sweepRequest());
    if (answer.error !== undefined) {
      byId('sweep-status').textContent = 'No sweep: ' + answer.error + '.';
      return;
    }
    download(`sweep_${tables.parameters[Number(byId('sweep-parameter').value)].name}.csv`, answer.csv);
  }

  // ---- Start ------------------------------------------------------------------

  function start(module) {
    core = module;
    tables = JSON.parse(core.pageTables());
    buildInputs();
    inputsFromAddress();
    const onInput = debounced(() => evaluate(true));
    for (const input of [...inputs, byId('input-rho')]) {
      input.addEventListener('input', onInput);
    }
    byId('reset-inputs').addEventListener('click', () => {
      tables.parameters.forEach((parameter, index) => { inputs[index].value = parameter.defaultText; });
      byId('input-rho').value = '';
      evaluate(true);
    });
    byId('download-report').addEventListener('click', () => {
      if (lastReport !== null) {
        download('result.txt', lastReport);
      }
    });
    byId('solve-form').addEventListener('submit', solve);
    const onSweepInput = debounced(drawSweep);
    for (const id of ['sweep-from', 'sweep-to', 'sweep-steps']) {
      byId(id).addEventListener('input', onSweepInput);
    }
    byId('sweep-parameter').addEventListener('change', () => {
      sweepAroundValue();
      drawSweep();
    });
    byId('sweep-log').addEventListener('change', drawSweep);
    byId('download-csv').addEventListener('click', downloadSweep);
    window.addEventListener('popstate', () => {
      inputsFromAddress();
      evaluate(false);
    });
    window.addEventListener('resize', debounced(() => {
      if (plot !== null) {
        plot.setSize({ width: plotWidth(), height: 360 });
      }
    }));
    const shared = {
      ask, byId, debounced, download, markField, numberField, texts, tables, sweepRequest,
      call: (name, request) => core[name](JSON.stringify(request)),
      bulkDensity: () => byId('input-rho').value,
      redrawSweep: () => plot !== null && plot.redraw(false, false),
    };
    page.views.forEach((view) => view.start(shared));
    evaluate(false);
    document.body.dataset.ready = 'true';
  }

  FeedzoneModule().then(start, (error) => {
    byId('run-status').textContent = 'The calculation could not be loaded: ' + error;
  });
}());

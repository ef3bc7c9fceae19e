// The page's own script: it builds the inputs from the core's parameter table,
// sends every request to the WebAssembly module (feedzone.js) and shows its
// answers; all numbers and words come from the module. The quick requests (one
// evaluation, solve, sensitivity) run on the page's thread; the long ones
// (sweep, uncertainty, map) run in workers, each cancelled by a newer one, so
// that the page keeps answering while they work. Inputs and every view's
// settings are kept in the address (#D=6.5&H=1.4&sweep-from=...), so that a
// link shares a design and the back button steps through the changes.
'use strict';

(function () {
  const DEBOUNCE_MILLISECONDS = 150;
  const FRICTION_FROM = 7; // the three friction coefficients close the parameter table
  // What the address notice quotes at most: so many of the problems, so many characters of each.
  const NOTICE_PROBLEMS = 5;
  const NOTICE_CHARACTERS = 24;

  // What the benchmarks read: when the first results were shown, how long the
  // last sweep took from its request to its drawing, and the module's sweep alone.
  const page = {
    firstResultsMilliseconds: null,
    lastSweepMilliseconds: null,
    sweepDrawnAt: null,
    sweepOnly: () => ask('sweep', sweepRequest(), () => {}),
    // The views other scripts of the page add, each { start(shared), update() }:
    // registered before the module has loaded, started once with what the page
    // shares, updated after every evaluation of inputs that read.
    views: [],
    // What views draw over the sweep plot, each called with the uPlot after every drawing.
    sweepLayers: [],
    // What views do when the sweep's settings change.
    sweepChanges: [],
  };
  window.feedzonePage = page;

  let core = null;
  let tables = null;
  let inputs = [];
  let lastReport = null;
  let plot = null;
  let plotRanges = [];
  let plotAxes = null;
  let sweepStarted = 0;
  let sweepArrived = false;

  const byId = (id) => document.getElementById(id);

  function ask(name, request, ...more) {
    return JSON.parse(core[name](JSON.stringify(request), ...more));
  }

  // ---- Workers ----------------------------------------------------------------

  // What a worker runs: it instantiates its own copy of the module from the
  // compiled module it is sent first, and answers each request it is sent
  // then, passing on the progress the module reports meanwhile. Its source
  // text goes into the worker as it stands (see startWorker).
  function hostModule(load) {
    const waiting = [];
    const reporting = ['sweep', 'map', 'uncertainty', 'uncertaintyBand']; // the exports that take a progress function
    const answer = (core, { name, request }) => {
      const progress = (done, total) => postMessage({ progress: { done, total } });
      try {
        const text = JSON.stringify(request);
        const raw = reporting.includes(name) ? core[name](text, progress) : core[name](text);
        const result = typeof raw === 'string' ? JSON.parse(raw) : raw;
        postMessage({ answer: result }, [result.image, result.limit].filter(Boolean).map((array) => array.buffer));
      } catch (error) {
        postMessage({ failure: String(error) });
      }
    };
    self.onmessage = ({ data }) => {
      self.onmessage = ({ data: request }) => waiting.push(request);
      load({ compiled: data.compiled }).then(started, failed);
    };
    const started = (core) => {
      self.onmessage = ({ data }) => answer(core, data);
      waiting.splice(0).forEach((data) => answer(core, data));
    };
    const failed = (error) => {
      self.onmessage = () => postMessage({ failure: String(error) });
      waiting.splice(0).forEach(() => postMessage({ failure: String(error) }));
    };
  }

  // A page opened from disk may not start a worker from a file: the worker's
  // script is made from the module's own source (FeedzoneScript, feedzone.js)
  // and hostModule, as a blob. Each worker gets the module the page compiled.
  let workerAddress = null;
  let spareWorker = null;
  let compiled = null;

  function startWorker() {
    if (workerAddress === null) {
      const source = `${FeedzoneScript}\n(${hostModule})(FeedzoneScript());\n`;
      workerAddress = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    }
    const worker = new Worker(workerAddress);
    worker.postMessage({ compiled });
    return worker;
  }

  // A worker that has loaded the module, or is loading it, and the next spare started.
  function freshWorker() {
    const worker = spareWorker || startWorker();
    spareWorker = startWorker();
    return worker;
  }

  // Runs one request at a time in a worker of its own. A new request cancels
  // the one still running: its worker ends, and the new request goes to the
  // spare worker, which has loaded the module meanwhile. The promise of a
  // cancelled request resolves with null; onProgress hears { done, total }.
  function runner() {
    let worker = null;
    let running = null;
    return (name, request, onProgress = () => {}) => {
      if (running !== null) {
        worker.terminate();
        worker = null;
        running(null);
        running = null;
      }
      if (worker === null) {
        worker = freshWorker();
      }
      return new Promise((resolve) => {
        running = resolve;
        worker.onmessage = ({ data }) => {
          if (data.progress !== undefined) {
            onProgress(data.progress);
            return;
          }
          running = null;
          resolve(data.failure === undefined ? data.answer : { error: 'the calculation failed: ' + data.failure });
        };
        worker.postMessage({ name, request });
      });
    };
  }

  // How far a view's run has come, in its progress bar; hidden when nothing runs.
  function showProgress(id, progress) {
    const bar = byId(id);
    if (progress === null) {
      bar.hidden = true;
      bar.removeAttribute('value');
      return;
    }
    bar.hidden = false;
    bar.max = Math.max(1, progress.total);
    bar.value = progress.done;
  }

  // Results that no longer match the inputs are marked, until new ones replace them.
  function markStale(element, stale) {
    if (stale) {
      element.dataset.stale = 'true';
    } else {
      delete element.dataset.stale;
    }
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

  // One name per parameter everywhere on the page: the report's label, which
  // the inputs keep, with the symbol of the formulas.
  const parameterName = (parameter) => `${parameter.label}, ${parameter.symbol}`;

  function buildInputs() {
    tables.parameters.forEach((parameter, index) => {
      const { field, input } = numberField('input-' + parameter.name, parameterName(parameter), parameter.defaultText);
      input.name = parameter.name;
      byId(index < FRICTION_FROM ? 'operating-fields' : 'friction-fields').append(field);
      inputs.push(input);
    });
    for (const select of [byId('solve-parameter'), byId('sweep-parameter')]) {
      tables.parameters.forEach((parameter, index) => select.add(new Option(parameterName(parameter), String(index))));
    }
    byId('solve-parameter').value = '5';
    byId('sweep-parameter').value = '2';
  }

  const texts = () => inputs.map((input) => input.value);

  // ---- The address ----------------------------------------------------------

  // The views' settings the address keeps, by their controls' ids, with their
  // values when the page opens; the address holds those that differ.
  let settings = [];

  function settingValue(control) {
    return control.type === 'checkbox' ? (control.checked ? '1' : '0') : control.value;
  }

  function setSetting(control, text) {
    if (control.type === 'checkbox') {
      control.checked = text === '1';
    } else {
      control.value = text;
    }
  }

  // A setting's text as the address gives it is taken when its control can
  // hold it: a choice among the options, a box's 1 or 0, any text of a field.
  function settingReads(control, text) {
    if (control.tagName === 'SELECT') {
      return [...control.options].some((option) => option.value === text);
    }
    return control.type !== 'checkbox' || text === '1' || text === '0';
  }

  function addressOfInputs() {
    const values = new URLSearchParams();
    tables.parameters.forEach((parameter, index) => values.set(parameter.name, inputs[index].value));
    if (byId('input-rho').value.trim() !== '') {
      values.set('rho', byId('input-rho').value);
    }
    for (const { control, initial } of settings) {
      if (settingValue(control) !== initial) {
        values.set(control.id, settingValue(control));
      }
    }
    return '#' + values.toString();
  }

  // A text of the address as the notice quotes it: cut short where long.
  function quoted(text) {
    return `'${text.length > NOTICE_CHARACTERS ? text.slice(0, NOTICE_CHARACTERS) + '…' : text}'`;
  }

  // Fills the inputs and the settings from the address; what does not read keeps its default.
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
          problems.push(`${parameter.name} (${quoted(text)})`);
        } else {
          inputs[index].value = text;
        }
      }
    });
    const density = values.get('rho');
    byId('input-rho').value = '';
    if (density !== null && density.trim() !== '') {
      if (ask('readNumber', { text: density }).error) {
        problems.push(`rho (${quoted(density)})`);
      } else {
        byId('input-rho').value = density;
      }
    }
    for (const { control, initial } of settings) {
      known.add(control.id);
      const text = values.get(control.id);
      setSetting(control, initial);
      if (text !== null) {
        if (settingReads(control, text)) {
          setSetting(control, text);
        } else {
          problems.push(`${control.id} (${quoted(text)})`);
        }
      }
    }
    const unknown = [...new Set(values.keys())].filter((key) => !known.has(key));
    problems.push(...unknown.map((key) => `${quoted(key)}, which is no input`));
    const notice = byId('address-notice');
    const more = problems.length - NOTICE_PROBLEMS;
    notice.textContent = problems.length === 0 ? ''
      : `The page's address has values that do not read: ${problems.slice(0, NOTICE_PROBLEMS).join(', ')}` +
        `${more > 0 ? ` and ${more} more` : ''}. The defaults are used for them.`;
    notice.hidden = problems.length === 0;
  }

  // Keeps the address in step with the inputs and settings, as a new entry of
  // the history when the user changed an input.
  function saveAddress(newEntry) {
    const address = addressOfInputs();
    if (address !== location.hash) {
      if (newEntry) {
        history.pushState(null, '', address);
      } else {
        history.replaceState(null, '', address);
      }
    }
  }

  // ---- Results ----------------------------------------------------------------

  // The table and limits stay as they were for the last inputs that read,
  // marked as such, while a field does not read; the download is off.
  function markResultsStale(answer) {
    const unread = tables.parameters.filter((parameter, index) => answer.fields[index].error !== undefined)
      .map(parameterName);
    if (answer.bulkDensity.error !== undefined) {
      unread.push('Bulk density');
    }
    showText('run-status', `No results for these inputs: ${unread.join('; ')} ${unread.length === 1 ? 'does' : 'do'} ` +
      'not read (see the marked fields). The greyed results below are of the last inputs that read.');
    showText('run-explanation', '');
    showText('run-warning', '');
    byId('run-detail').hidden = true;
    for (const id of ['results-table', 'limits-list']) {
      markStale(byId(id), true);
    }
    lastReport = null;
    byId('download-report').disabled = true;
    byId('download-note').textContent = 'No report until every input reads.';
  }

  function showResults(answer) {
    answer.fields.forEach((field, index) => markField(inputs[index], field.error));
    markField(byId('input-rho'), answer.bulkDensity.error);
    if (!answer.rows) {
      markResultsStale(answer);
      return false;
    }
    for (const id of ['results-table', 'limits-list']) {
      markStale(byId(id), false);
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
      showText('run-status', 'The run completes: Case 1 to 4 computed; the report can be downloaded below.');
      byId('run-detail').hidden = true;
    } else {
      showText('run-status', `The run stops: ${answer.runStatus}. There is no report.`);
      byId('run-window-message').textContent = answer.windowMessage;
      byId('run-detail').hidden = false;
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

  // Computes the results and has every view follow; a change that reads goes
  // into the address, as a new entry of the history when the user made it.
  function evaluate(newEntry) {
    const answer = ask('evaluate', { texts: texts(), bulkDensity: byId('input-rho').value });
    if (showResults(answer)) {
      saveAddress(newEntry);
    }
    if (byId('solve-output').textContent !== '') {
      markStale(byId('solve-result'), true);
      byId('solve-stale').hidden = false;
    }
    // Each view in a task of its own, so that a keystroke waits for none of them.
    for (const update of [drawSweep, ...page.views.map((view) => view.update)]) {
      setTimeout(update, 0);
    }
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
    const solved = answer.solution !== undefined;
    byId('solve-result').dataset.solved = solved ? 'yes' : 'no';
    markStale(byId('solve-result'), false);
    byId('solve-stale').hidden = true;
    if (!solved) {
      byId('solve-output').textContent = answer.error;
      byId('solve-full').hidden = true;
      return;
    }
    const { solution, rounded } = answer;
    const parameter = tables.parameters.find((entry) => entry.name === solution.param);
    const mass = rounded.kgPerHour === undefined ? '' : ` (${rounded.kgPerHour} kg/h)`;
    byId('solve-output').textContent = `${parameterName(parameter)} = ${rounded.value}\n` +
      `Case ${solution.case} output: ${rounded.Q} cm³/s${mass}` +
      (solution.validity === null ? '' : `\noutside the physical range: ${solution.validity}`);
    byId('solve-full-text').textContent = answer.text.trim();
    byId('solve-full').hidden = false;
  }

  // ---- Sweep ----------------------------------------------------------------

  const runSweep = runner();
  const runSweepCsv = runner();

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

  // A place along an axis of the module's answer, from its fraction.
  function axisValue(axis, fraction) {
    if (axis.log) {
      const low = Math.log10(axis.low);
      return 10 ** (low + fraction * (Math.log10(axis.high) - low));
    }
    return axis.low + fraction * (axis.high - axis.low);
  }

  // uPlot's data from the pieces of the curves: one row per place along the
  // swept axis, a case's output where it has a point there, undefined (joined
  // across) where not, and null (a gap) between two of its pieces.
  function plotSeries(answer) {
    const rows = new Map();
    const row = (x) => {
      if (!rows.has(x)) {
        rows.set(x, answer.cases.map(() => undefined));
      }
      return rows.get(x);
    };
    answer.cases.forEach((segments, caseIndex) => {
      segments.forEach((segment, k) => {
        segment.x.forEach((x, i) => { row(x)[caseIndex] = segment.Q[i]; });
        const next = segments[k + 1];
        if (next !== undefined) {
          const end = segment.x[segment.x.length - 1];
          row(answer.x.log ? Math.sqrt(end * next.x[0]) : (end + next.x[0]) / 2)[caseIndex] = null;
        }
      });
    });
    const places = [...rows.keys()].sort((a, b) => a - b);
    return [places, ...answer.cases.map((_, caseIndex) => places.map((x) => rows.get(x)[caseIndex]))];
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

  // An axis drawn with the module's ticks.
  function moduleAxis(label, key, size) {
    return {
      label,
      scale: key,
      stroke: '#1a1a1a',
      grid: { stroke: '#d0d0d0' },
      size,
      splits: () => plotAxes[key].ticks.map((tick) => axisValue(plotAxes[key], tick.at)),
      values: () => plotAxes[key].ticks.map((tick) => tick.label),
    };
  }

  function makePlot(answer, data, axisTitle) {
    const options = {
      width: plotWidth(),
      height: 360,
      scales: {
        x: { time: false, distr: answer.x.log ? 3 : 1, range: () => [plotAxes.x.low, plotAxes.x.high] },
        y: { range: () => [plotAxes.y.low, plotAxes.y.high] },
        mass: { auto: false, range: () => (plotAxes.mass ? [plotAxes.mass.low, plotAxes.mass.high] : [0, 1]) },
      },
      // With a bulk density, the mass output's axis on the right.
      axes: [moduleAxis(axisTitle, 'x', 50), moduleAxis('Q (cm³/s)', 'y', 70),
        ...(answer.mass ? [{ ...moduleAxis('kg/h', 'mass', 70), side: 1, grid: { show: false } }] : [])],
      series: [
        { label: axisTitle },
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
          // The first drawing of a new sweep's answer, not a redrawing of another layer.
          if (sweepArrived) {
            sweepArrived = false;
            page.sweepDrawnAt = performance.now();
            page.lastSweepMilliseconds = page.sweepDrawnAt - sweepStarted;
          }
        }],
      },
    };
    plot = new uPlot(options, data, byId('sweep-plot'));
    plot.logarithmic = answer.x.log;
    plot.axisTitle = axisTitle;
    plot.mass = answer.mass !== undefined;
  }

  // No plot where the sweep cannot be computed: its reason stands instead.
  function clearSweep(reason) {
    if (plot !== null) {
      plot.destroy();
      plot = null;
    }
    byId('sweep-ranges').replaceChildren();
    byId('sweep-plot').removeAttribute('role');
    byId('sweep-plot').removeAttribute('aria-label');
    byId('sweep-status').textContent = 'No sweep: ' + reason + '.';
    byId('download-csv').disabled = true;
  }

  async function drawSweep() {
    sweepStarted = performance.now();
    const request = sweepRequest();
    markStale(byId('sweep-figure'), true);
    const answer = await runSweep('sweep', request, (progress) => showProgress('sweep-progress', progress));
    if (answer === null) {
      return;
    }
    showProgress('sweep-progress', null);
    markStale(byId('sweep-figure'), false);
    for (const field of ['from', 'to', 'steps']) {
      markField(byId('sweep-' + field), answer.field === field ? answer.error : '');
    }
    if (answer.error !== undefined) {
      clearSweep(answer.error);
      page.sweepDrawnAt = performance.now();
      return;
    }
    byId('sweep-status').textContent = '';
    byId('download-csv').disabled = false;
    plotRanges = answer.ranges;
    plotAxes = { x: answer.x, y: answer.y, mass: answer.mass };
    const axisTitle = parameterName(tables.parameters[request.parameter]);
    const data = plotSeries(answer);
    sweepArrived = true;
    if (plot === null || plot.logarithmic !== answer.x.log || plot.axisTitle !== axisTitle ||
        plot.mass !== (answer.mass !== undefined)) {
      if (plot !== null) {
        plot.destroy();
      }
      makePlot(answer, data, axisTitle);
    } else {
      plot.setData(data);
    }
    byId('sweep-plot').setAttribute('aria-label',
      `Plot of Q of the four cases against ${axisTitle}, from ${request.from} ` +
      `to ${request.to}; the CSV download holds its values.`);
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

  async function downloadSweep() {
    const request = sweepRequest();
    const answer = await runSweepCsv('sweepCsv', request);
    if (answer === null) {
      return;
    }
    if (answer.error !== undefined) {
      byId('sweep-status').textContent = 'No sweep: ' + answer.error + '.';
      return;
    }
    download(`sweep_${tables.parameters[request.parameter].name}.csv`, answer.csv);
  }

  // ---- Start ------------------------------------------------------------------

  function start(module) {
    core = module;
    tables = JSON.parse(core.pageTables());
    buildInputs();
    const shared = {
      ask, byId, debounced, download, markField, markStale, numberField, parameterName, runner, showProgress, texts,
      tables, sweepRequest,
      bulkDensity: () => byId('input-rho').value,
      redrawSweep: () => plot !== null && plot.redraw(false, false),
      saveAddress: () => saveAddress(false),
    };
    page.views.forEach((view) => view.start(shared));
    settings = [...document.querySelectorAll('#views input, #views select')]
      .map((control) => ({ control, initial: settingValue(control) }));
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
    const sweepChanged = () => {
      drawSweep();
      page.sweepChanges.forEach((change) => change());
    };
    const onSweepInput = debounced(sweepChanged);
    for (const id of ['sweep-from', 'sweep-to', 'sweep-steps']) {
      byId(id).addEventListener('input', onSweepInput);
    }
    byId('sweep-parameter').addEventListener('change', () => {
      sweepAroundValue();
      sweepChanged();
    });
    byId('sweep-log').addEventListener('change', sweepChanged);
    byId('download-csv').addEventListener('click', downloadSweep);
    const onSetting = debounced(() => saveAddress(false));
    byId('views').addEventListener('input', onSetting);
    byId('views').addEventListener('change', onSetting);
    window.addEventListener('popstate', () => {
      inputsFromAddress();
      evaluate(false);
    });
    window.addEventListener('resize', debounced(() => {
      if (plot !== null) {
        plot.setSize({ width: plotWidth(), height: 360 });
      }
    }));
    evaluate(false);
    document.body.dataset.ready = 'true';
  }

  FeedzoneModule.compile().then((module) => {
    compiled = module;
    return FeedzoneModule({ compiled });
  }).then(start, (error) => {
    byId('run-status').textContent = 'The calculation could not be loaded: ' + error;
  });
}());

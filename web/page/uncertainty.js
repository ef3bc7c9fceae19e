// The page's uncertainty view: uniform ranges for the three frictions, the
// samples and the seed; the module's uncertainty run gives the statistics and
// the histogram of a case, and then, a run per point, each case's band from P5
// to P95 along the sweep, which this view draws over the sweep plot. Both run
// in a worker, cancelled by any newer change; what no longer matches the
// inputs is greyed meanwhile, and cleared where the inputs do not read. All
// numbers come from the module.
'use strict';

(function () {
  const FRICTIONS = [7, 8, 9]; // f_ba, f_bc, f_s in the parameter table
  const BAND_ALPHA = 0.2;
  const PERCENTILES = [['P5', 'p5', [6, 4]], ['P50', 'p50', []], ['P95', 'p95', [6, 4]]];

  let shared = null;
  let run = null;
  let answer = null; // the statistics and histogram shown, or null
  let band = null; // the band drawn over the sweep, or null
  let shownSummary = ''; // the request of what is shown, as a text
  let shownBand = '';
  let asking = ''; // the request being computed, as a text
  let histogram = null;

  const sixDigits = (value) => (value === null ? '–' : String(Number(value.toPrecision(6))));

  function buildFields() {
    const fields = shared.byId('uncertainty-fields');
    for (const index of FRICTIONS) {
      const parameter = shared.tables.parameters[index];
      for (const end of ['from', 'to']) {
        const { field } = shared.numberField(`vary-${parameter.name}-${end}`, `${shared.parameterName(parameter)} ${end}`,
          '');
        fields.append(field);
      }
    }
    shared.tables.caseNames.forEach((name, index) => {
      shared.byId('uncertainty-case').add(new Option(name, String(index + 1)));
    });
  }

  function request() {
    const byId = shared.byId;
    return {
      texts: shared.texts(),
      bulkDensity: shared.bulkDensity(),
      vary: FRICTIONS.map((index) => {
        const name = shared.tables.parameters[index].name;
        return { parameter: index, from: byId(`vary-${name}-from`).value, to: byId(`vary-${name}-to`).value };
      }),
      samples: byId('uncertainty-samples').value.trim(),
      seed: byId('uncertainty-seed').value.trim(),
      case: Number(byId('uncertainty-case').value),
    };
  }

  // The inputs of this view by the names the module gives its fields.
  function fieldInputs() {
    const inputs = { samples: shared.byId('uncertainty-samples'), seed: shared.byId('uncertainty-seed') };
    for (const index of FRICTIONS) {
      const name = shared.tables.parameters[index].name;
      for (const end of ['from', 'to']) {
        inputs[`vary-${name}-${end}`] = shared.byId(`vary-${name}-${end}`);
      }
    }
    return inputs;
  }

  // The statistics in cm3/s, and with a bulk density the percentiles in kg/h too.
  function showTable(summary) {
    const mass = summary.bulk_density !== null;
    const head = shared.byId('uncertainty-head');
    const columns = ['Case', 'Samples', 'Mean', 'SD', 'P5', 'P50', 'P95',
      ...(mass ? ['P5 (kg/h)', 'P50 (kg/h)', 'P95 (kg/h)'] : [])];
    head.replaceChildren(...columns.map((name) => {
      const cell = document.createElement('th');
      cell.scope = 'col';
      cell.textContent = name;
      return cell;
    }));
    shared.byId('uncertainty-table-caption').textContent = mass
      ? 'Q (cm³/s) and the mass output (kg/h) over the completed samples' : 'Q (cm³/s) over the completed samples';
    shared.byId('uncertainty-body').replaceChildren(...summary.cases.map((row) => {
      const line = document.createElement('tr');
      const head = document.createElement('th');
      head.scope = 'row';
      head.textContent = String(row.case);
      line.append(head);
      const masses = mass ? [sixDigits(row.kg_per_h_p5), sixDigits(row.kg_per_h_p50), sixDigits(row.kg_per_h_p95)] : [];
      for (const value of [String(row.count), sixDigits(row.mean), sixDigits(row.sd), sixDigits(row.p5),
        sixDigits(row.p50), sixDigits(row.p95), ...masses]) {
        const cell = document.createElement('td');
        cell.textContent = value;
        line.append(cell);
      }
      return line;
    }));
  }

  function markPercentiles(u) {
    if (answer === null || answer.error !== undefined || answer.histogram.counts.length === 0) {
      return;
    }
    const context = u.ctx;
    context.save();
    context.strokeStyle = '#1a1a1a';
    context.fillStyle = '#1a1a1a';
    context.lineWidth = 1.5 * devicePixelRatio;
    context.font = `${12 * devicePixelRatio}px sans-serif`;
    context.textBaseline = 'alphabetic';
    PERCENTILES.forEach(([name, key, dash], place) => {
      const value = answer.histogram[key];
      const x = u.valToPos(value, 'x', true);
      context.setLineDash(dash.map((length) => length * devicePixelRatio));
      context.beginPath();
      context.moveTo(x, u.bbox.top);
      context.lineTo(x, u.bbox.top + u.bbox.height);
      context.stroke();
      // A label that would run past the plot's right edge stands left of its line.
      const label = `${name} = ${sixDigits(value)}`;
      const gap = 4 * devicePixelRatio;
      const fits = x + gap + context.measureText(label).width <= u.bbox.left + u.bbox.width;
      context.textAlign = fits ? 'left' : 'right';
      context.fillText(label, fits ? x + gap : x - gap, u.bbox.top + (14 + 14 * place) * devicePixelRatio);
    });
    context.restore();
  }

  function drawHistogram() {
    const bins = answer.histogram;
    const x = bins.counts.map((_, bin) => bins.low + bins.width * (bin + 0.5));
    const data = [x, bins.counts];
    const caseIndex = Number(shared.byId('uncertainty-case').value) - 1;
    if (histogram !== null && histogram.caseIndex === caseIndex) {
      histogram.setData(data);
      return;
    }
    if (histogram !== null) {
      histogram.destroy();
    }
    const colour = shared.tables.caseColours[caseIndex];
    histogram = new uPlot({
      width: Math.max(280, shared.byId('uncertainty-plot').clientWidth),
      height: 300,
      scales: {
        // The bins' outer edges, not their middles.
        x: { time: false, range: () => [answer.histogram.low,
          answer.histogram.low + answer.histogram.width * Math.max(1, answer.histogram.counts.length)] },
        y: { range: (u, low, high) => [0, Math.max(1, high) * 1.15] },
      },
      axes: [
        { label: 'Q (cm³/s)', stroke: '#1a1a1a', grid: { stroke: '#d0d0d0' } },
        { label: 'samples', stroke: '#1a1a1a', grid: { stroke: '#d0d0d0' }, size: 70 },
      ],
      legend: { show: false },
      series: [
        {},
        { label: shared.tables.caseNames[caseIndex], stroke: colour, fill: colour.replace(/[\d.]+\)$/, '0.55)'),
          paths: uPlot.paths.bars({ size: [1, Infinity], gap: 0 }), points: { show: false } },
      ],
      hooks: { draw: [markPercentiles] },
    }, data, shared.byId('uncertainty-plot'));
    histogram.caseIndex = caseIndex;
    shared.byId('uncertainty-plot').setAttribute('role', 'img');
  }

  // Nothing shown where the request does not read: its reason instead.
  function clear(reason) {
    answer = null;
    band = null;
    shownSummary = '';
    shownBand = '';
    window.feedzonePage.uncertainty = null;
    shared.byId('uncertainty-status').textContent = reason;
    shared.byId('uncertainty-body').replaceChildren();
    if (histogram !== null) {
      histogram.destroy();
      histogram = null;
    }
    shared.byId('uncertainty-plot').removeAttribute('role');
    shared.byId('uncertainty-plot').removeAttribute('aria-label');
    shared.redrawSweep();
  }

  function showSummary() {
    const summary = answer.summary;
    shared.byId('uncertainty-status').textContent = summary.vary.length === 0
      ? 'Give a friction a range to draw it.'
      : `${summary.completed} of ${summary.samples} samples complete inside the physical range; ` +
        `${summary.faulted} fault, ${summary.rejected} are rejected (Case 1 negative), ` +
        `${summary.invalid} complete outside the range.`;
    showTable(summary);
    drawHistogram();
    shared.byId('uncertainty-plot').setAttribute('aria-label',
      `Histogram of the output of ${shared.tables.caseNames[histogram.caseIndex]} over the completed samples, ` +
      `P5 ${sixDigits(answer.histogram.p5)}, P50 ${sixDigits(answer.histogram.p50)}, ` +
      `P95 ${sixDigits(answer.histogram.p95)} cm³/s.`);
  }

  const progressOf = (progress) => shared.showProgress('uncertainty-progress', progress);

  // Runs what has changed since it was shown: the statistics, then the band
  // along the sweep. A newer refresh cancels this one where it waits.
  async function refresh() {
    const asked = request();
    const summaryKey = JSON.stringify(asked);
    const withSweep = { ...asked, sweep: shared.sweepRequest() };
    const bandKey = JSON.stringify(withSweep);
    if (bandKey === asking) {
      return;
    }
    asking = bandKey;
    if (summaryKey !== shownSummary) {
      markStale(true);
      const given = await run('uncertainty', asked, progressOf);
      if (given === null) {
        return;
      }
      for (const [field, input] of Object.entries(fieldInputs())) {
        shared.markField(input, given.field === field ? given.error : '');
      }
      if (given.error !== undefined) {
        asking = '';
        progressOf(null);
        markStale(false);
        clear('No uncertainty run: ' + given.error + '.');
        return;
      }
      answer = given;
      window.feedzonePage.uncertainty = answer;
      shownSummary = summaryKey;
      markStale(false);
      showSummary();
    }
    if (bandKey === shownBand || answer.summary.vary.length === 0) {
      asking = '';
      progressOf(null);
      return;
    }
    markStale(true, true);
    const given = await run('uncertaintyBand', withSweep, progressOf);
    if (given === null) {
      return;
    }
    asking = '';
    progressOf(null);
    band = given.error === undefined ? given.band : null;
    shownBand = bandKey;
    window.feedzonePage.uncertaintyBand = band;
    markStale(false);
    shared.redrawSweep();
  }

  // What is shown stays, greyed, while newer results are computed.
  function markStale(stale, bandOnly = false) {
    if (!bandOnly) {
      for (const id of ['uncertainty-table', 'uncertainty-plot']) {
        shared.markStale(shared.byId(id), stale);
      }
    }
    shared.byId('uncertainty').dataset.bandStale = stale ? 'true' : 'false';
  }

  // Each case's band in its colour, translucent, and its median dashed, over the sweep plot.
  function drawBands(u) {
    if (band === null || answer === null) {
      return;
    }
    const context = u.ctx;
    context.save();
    context.beginPath();
    context.rect(u.bbox.left, u.bbox.top, u.bbox.width, u.bbox.height);
    context.clip();
    const position = (value, axis) => u.valToPos(value, axis, true);
    shared.tables.caseColours.forEach((colour, caseIndex) => {
      const points = band.x.map((x, i) => [x, band.p5[caseIndex][i], band.p50[caseIndex][i], band.p95[caseIndex][i]])
        .filter((point) => point[1] !== null);
      if (points.length < 2) {
        return;
      }
      context.beginPath();
      points.forEach(([x, , , high], i) => context[i === 0 ? 'moveTo' : 'lineTo'](position(x, 'x'), position(high, 'y')));
      points.slice().reverse().forEach(([x, low]) => context.lineTo(position(x, 'x'), position(low, 'y')));
      context.closePath();
      context.globalAlpha = BAND_ALPHA;
      context.fillStyle = colour;
      context.fill();
      context.globalAlpha = 1;
      context.beginPath();
      points.forEach(([x, , median], i) => context[i === 0 ? 'moveTo' : 'lineTo'](position(x, 'x'), position(median, 'y')));
      context.setLineDash([6 * devicePixelRatio, 4 * devicePixelRatio]);
      context.lineWidth = 1.5 * devicePixelRatio;
      context.strokeStyle = colour;
      context.stroke();
    });
    context.restore();
  }

  window.feedzonePage.views.push({
    start(pageShared) {
      shared = pageShared;
      run = shared.runner();
      buildFields();
      const onInput = shared.debounced(refresh);
      for (const input of Object.values(fieldInputs())) {
        input.addEventListener('input', onInput);
      }
      shared.byId('uncertainty-case').addEventListener('change', onInput);
      window.feedzonePage.sweepLayers.push(drawBands);
      window.feedzonePage.sweepChanges.push(refresh);
    },
    update: refresh,
  });
}());

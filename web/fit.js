// The program's picture on every screen: as large as the page's width and height allow,
// reckoned in device pixels. Where 640 x 480 fits at least once, each program pixel is a
// whole number of device pixels (never 2.5 of them at a device pixel ratio of 1.25),
// crisp; where it does not (a phone in portrait), the picture is scaled down smoothly so
// that all of it, every button, is on the screen. The canvas keeps its 640 x 480 pixels:
// clicks and taps are mapped back through the shown size by the canvas backend.
'use strict';

const viqFit = (() => {
  const kWidth = 640;
  const kHeight = 480;
  const kMarginPx = 8;  // CSS pixels kept free on each side and below
  // Browsers lay a page out in 64ths of a CSS pixel: a length or place in device pixels
  // is kept exactly only where it is a whole number of those (at a ratio of 1.25 a whole
  // device pixel is not: 0.8 CSS pixels), else the picture is resampled at its edges.
  const kLayoutSteps = 64;
  const exact = (devicePixels, ratio) => {
    const steps = (devicePixels / ratio) * kLayoutSteps;
    return Math.abs(steps - Math.round(steps)) < 1e-6;
  };
  const css = (devicePixels, ratio) => Math.round((devicePixels / ratio) * kLayoutSteps) / kLayoutSteps;
  // A place is kept exactly only at a whole CSS pixel that is a whole device pixel too
  // (Chromium snaps a picture's place to whole CSS pixels).
  const wholePlace = (devicePixels, ratio) => {
    const cssPixels = devicePixels / ratio;
    return Math.abs(cssPixels - Math.round(cssPixels)) < 1e-6;
  };

  // The picture's size for a free area of `width` x `height` CSS pixels at device pixel
  // ratio `ratio`: {devicePixels: width and height, css: width and height, crisp, scale}.
  function fit(width, height, ratio) {
    const deviceWidth = Math.floor(width * ratio);
    const deviceHeight = Math.floor(height * ratio);
    const largest = Math.min(deviceWidth / kWidth, deviceHeight / kHeight);
    const crisp = largest >= 1;
    let scale = crisp ? Math.floor(largest) : Math.max(largest, 0.1);
    // The largest whole multiple whose size the page can hold exactly.
    for (let whole = scale; crisp && whole >= 1; --whole) {
      if (exact(kWidth * whole, ratio) && exact(kHeight * whole, ratio)) {
        scale = whole;
        break;
      }
    }
    const shownWidth = crisp ? kWidth * scale : Math.floor(kWidth * scale);
    const shownHeight = crisp ? kHeight * scale : Math.floor(kHeight * scale);
    return {devicePixels: {width: shownWidth, height: shownHeight},
            css: {width: css(shownWidth, ratio), height: css(shownHeight, ratio)}, crisp, scale};
  }

  // Sizes and places `canvas` in the window as it is now, its left and top edges on whole
  // device pixels. Returns what fit gave.
  function place(canvas) {
    const ratio = window.devicePixelRatio || 1;
    const page = document.documentElement;
    canvas.style.marginLeft = '0px';
    canvas.style.marginTop = '0px';
    const top = canvas.getBoundingClientRect().top + window.scrollY;
    const width = page.clientWidth - 2 * kMarginPx;
    const height = window.innerHeight - top - kMarginPx;
    const shown = fit(width, height, ratio);
    canvas.style.width = shown.css.width + 'px';
    canvas.style.height = shown.css.height + 'px';
    canvas.style.imageRendering = shown.crisp ? 'pixelated' : 'auto';
    // Both edges on whole device pixels that the layout holds exactly: the left one at the
    // middle or a little left of it, the top one where it stands or a little lower.
    let left = Math.max(0, Math.floor((page.clientWidth * ratio - shown.devicePixels.width) / 2));
    for (let tries = 0; tries < kLayoutSteps && left > 0 && !wholePlace(left, ratio); ++tries) --left;
    let down = Math.ceil(top * ratio - 1e-6);
    for (let tries = 0; tries < kLayoutSteps && !wholePlace(down, ratio); ++tries) ++down;
    canvas.style.marginLeft = css(left, ratio) + 'px';
    canvas.style.marginTop = Math.max(0, css(down, ratio) - top) + 'px';
    canvas.dataset.scale = String(shown.scale);
    return shown;
  }

  // Keeps the canvas that `current` gives fitted: at every change of the window's size or
  // of its device pixel ratio (a zoom, a move to another screen). Returns the refit.
  function follow(current) {
    let ratioQuery = null;
    const again = () => {
      const canvas = current();
      if (canvas && !canvas.hidden) place(canvas);
      if (ratioQuery) ratioQuery.removeEventListener('change', again);
      ratioQuery = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
      ratioQuery.addEventListener('change', again);
    };
    window.addEventListener('resize', again);
    again();
    return again;
  }

  return {fit, place, follow};
})();

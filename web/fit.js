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

  // The picture's size for a free area of `width` x `height` CSS pixels at device pixel
  // ratio `ratio`: {devicePixels: width and height, css: width and height, crisp, scale}.
  function fit(width, height, ratio) {
    const deviceWidth = Math.floor(width * ratio);
    const deviceHeight = Math.floor(height * ratio);
    const largest = Math.min(deviceWidth / kWidth, deviceHeight / kHeight);
    const crisp = largest >= 1;
    const scale = crisp ? Math.floor(largest) : Math.max(largest, 0.1);
    const shownWidth = crisp ? kWidth * scale : Math.floor(kWidth * scale);
    const shownHeight = crisp ? kHeight * scale : Math.floor(kHeight * scale);
    return {devicePixels: {width: shownWidth, height: shownHeight},
            css: {width: shownWidth / ratio, height: shownHeight / ratio}, crisp, scale};
  }

  // Sizes and places `canvas` in the window as it is now; its left edge on a whole device
  // pixel. Returns what fit gave.
  function place(canvas) {
    const ratio = window.devicePixelRatio || 1;
    const page = document.documentElement;
    canvas.style.marginLeft = '0px';
    const top = canvas.getBoundingClientRect().top + window.scrollY;
    const width = page.clientWidth - 2 * kMarginPx;
    const height = window.innerHeight - top - kMarginPx;
    const shown = fit(width, height, ratio);
    canvas.style.width = shown.css.width + 'px';
    canvas.style.height = shown.css.height + 'px';
    canvas.style.imageRendering = shown.crisp ? 'pixelated' : 'auto';
    const left = Math.floor((page.clientWidth * ratio - shown.devicePixels.width) / 2);
    canvas.style.marginLeft = Math.max(0, left) / ratio + 'px';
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

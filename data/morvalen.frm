; morvalen.frm: formulas for the "formula" fractal type, written for Tellorin and Morvalen.
;
; How to write a formula
; ----------------------
; A formula is a named entry:
;
;     Name (SYMMETRY) {
;       initialisation statements
;       :
;       iteration statements
;       bailout test
;     }
;
; The name (at most 18 characters) ends at the first blank. The symmetry in parentheses is
; optional; it tells the drawing engine which parts of the image mirror others, so declare
; only a symmetry the formula really has: NOSYM, XAXIS, YAXIS, XYAXIS, ORIGIN, PI_SYM,
; XAXIS_NOREAL, XAXIS_NOIMAG, NOPLOT, and the _NOPARM forms (XAXIS_NOPARM, YAXIS_NOPARM,
; XYAXIS_NOPARM, ORIGIN_NOPARM, PI_SYM_NOPARM), which hold only while the parameters are
; zero. The "{" must be on the name's line.
;
; Statements are separated by newlines or commas. The statements before the ":" run once
; per pixel; those after it run once per iteration. The last statement is the bailout test:
; the orbit goes on while its value is not zero (false is 0, true is 1). A formula without
; ":" runs every statement in every iteration.
;
; ";" starts a comment. Blanks are ignored everywhere (even inside names), and upper and
; lower case are the same. A backslash at the end of a line continues the statement on the
; next line.
;
; Values are complex numbers. Constants: 2, 0.5, 1e-3, and (re,im) such as (0.3,-0.6).
; Operators, from the tightest binding to the loosest:
;     - (negate)  ^  |x| (modulus: x*x + y*y)
;     *  /
;     +  -
;     =  (assignment; a = b = c is allowed)
;     <  <=  >  >=  ==  !=   (compare the real parts only)
;     &&  ||
; Powers group left to right (2^3^2 is 64) and a minus belongs to the number it stands
; before (-2^2 is 4); write negative exponents in parentheses: z^(-2).
;
; Functions: sin cos tan cotan sinh cosh tanh cotanh cosxx asin acos atan asinh acosh atanh
; exp log sqr sqrt abs cabs conj flip real imag floor ceil trunc round, fn1 fn2 fn3 fn4
; (the functions chosen with the "function" option), and srand(seed).
;
; Variables: any name you like (they start at 0 and keep their values from pixel to pixel),
; and these predefined ones:
;     pixel    the pixel's point of the plane      z        the orbit value
;     p1..p5   the parameters (p1 = params 1 and 2, p2 = params 3 and 4, ...)
;     pi, e    the constants                        rand     a random value in [0,1)
;     ismand   1 for the parameter plane, 0 for the Julia plane ("ismand" option)
;     maxit    the iteration limit                  LastSqr  |z|^2 as "sqr" left it
;     scrnpix  (column, row) of the pixel           scrnmax  (width, height) of the image
;     whitesq  1 on every other pixel, like the white squares of a chess board
;     center, magxmag, rotskew  the window's centre, (magnification, x factor) and
;              (rotation, skew)
;
; Jumps choose statements: "if(test)", "elseif(test)", "else" and "endif" each stand on
; their own statement; blocks may nest.
;
; The default window is -2..2 by -1.5..1.5 and the parameters default to 0, so every formula
; below looks after its own defaults.

Mandelbrot (XAXIS) { ; z -> z^2 + c from the pixel
  z = c = pixel:
  z = z*z + c
  |z| <= 4
}

MandelStart (XAXIS_NOPARM) { ; the Mandelbrot set with the orbit starting at p1
  c = pixel, z = pixel + p1:
  z = sqr(z) + c
  |z| <= 4
}

Julia (ORIGIN) { ; p1 is the Julia constant; (-0.8,0.156) when it is zero
  z = pixel, c = p1
  if (|c| == 0)
    c = (-0.8, 0.156)
  endif
  :
  z = z*z + c
  |z| <= 4
}

MandelJulia (XAXIS_NOPARM) { ; ismand=yes draws the parameter plane, ismand=no the Julia
  if (ismand)            ; set of the constant p2 (default (0.285,0.01))
    c = pixel, z = 0
  else
    c = p2, z = pixel
    if (|c| == 0)
      c = (0.285, 0.01)
    endif
  endif
  :
  z = z*z + c
  |z| <= 4
}

Cubic (XYAXIS) { ; z -> z^3 + c
  z = c = pixel:
  z = z*z*z + c
  |z| <= 4
}

CubicShift (XYAXIS_NOPARM) { ; z -> z^3 + c + p1
  z = c = pixel:
  z = z*z*z + c + p1
  |z| <= 4
}

Power (XAXIS) { ; z -> z^k + c with k the real part of p1, 5 when it is zero
  k = real(p1)
  if (k == 0)
    k = 5
  endif
  z = c = pixel:
  z = z^k + c
  |z| <= 4
}

Upright (YAXIS) { ; the Mandelbrot set turned to stand on its point
  c = pixel*(0,-1) - (0.6,0), z = c:
  z = z*z + c
  |z| <= 4
}

UprightShift (YAXIS_NOPARM) { ; the same, the orbit starting at p1
  c = pixel*(0,-1) - (0.6,0), z = c + p1:
  z = z*z + c
  |z| <= 4
}

ImagNudge (XAXIS_NOREAL) { ; z^2 + c + i*p1: mirrored while p1 has no real part
  z = c = pixel:
  z = z*z + c + (0,1)*p1
  |z| <= 4
}

RealNudge (XAXIS_NOIMAG) { ; z^2 + c + p1: mirrored while p1 has no imaginary part
  z = c = pixel:
  z = z*z + c + p1
  |z| <= 4
}

JuliaDrift (ORIGIN_NOPARM) { ; z -> z^2 + c + p1*z with c = (-0.12,0.75)
  z = pixel:
  z = z*z + (-0.12, 0.75) + p1*z
  |z| <= 4
}

SineJulia (PI_SYM) { ; z -> c*sin(z), c = (1,0.4)
  z = pixel*2:
  z = (1, 0.4)*sin(z)
  |imag(z)| < 2500
}

SineDrift (PI_SYM_NOPARM) { ; the same with p1 added to c
  z = pixel*2:
  z = ((1, 0.4) + p1)*sin(z)
  |imag(z)| < 2500
}

Ship (NOSYM) { ; the absolute values of both parts before each squaring
  z = c = conj(pixel) - (0.4,0.5):
  z = sqr(abs(z)) + c
  |z| <= 4
}

Tricorn (XAXIS) { ; z -> conj(z)^2 + c
  z = c = pixel:
  z = sqr(conj(z)) + c
  |z| <= 4
}

Newton3 (XAXIS) { ; Newton's method for z^3 = 1: the orbit ends when it has converged
  z = pixel:
  z2 = z*z
  n = z2*z - 1
  z = z - n/(3*z2)
  |n| > 0.000001
}

Magnet (XAXIS) { ; a magnet-like rational map: escapes, or settles at 1
  z = 0, c = pixel*2 + (1.5,0):
  z = ((z*z + c - 1)/(2*z + c - 2))^2
  |z| < 100 && |z - 1| > 0.0001
}

Phoenix (XAXIS) { ; z(n+1) = z(n)^2 + 0.5667 - 0.5*z(n-1)
  z = pixel, y = 0:
  t = z
  z = z*z + 0.5667 - 0.5*y
  y = t
  |z| <= 4
}

Spider (XAXIS) { ; c follows the orbit: c -> c/2 + z
  z = c = pixel:
  z = z*z + c
  c = c/2 + z
  |z| <= 4
}

Logistic (XAXIS) { ; the parameter plane of the logistic map z -> l*z*(1-z)
  l = pixel*2 + 1, z = 0.5:
  z = l*z*(1 - z)
  |z| <= 16
}

Quadrants (NOSYM) { ; a different map in each quadrant (if / elseif / else)
  z = c = pixel:
  if (real(z) > 0 && imag(z) > 0)
    z = z*z + c
  elseif (real(z) > 0)
    z = z*z*z + c
  elseif (imag(z) > 0)
    z = sqr(sqr(z)) + c
  else
    z = z*z - c
  endif
  |z| <= 4
}

Gasket (NOSYM) { ; a Sierpinski triangle from three halving maps
  z = pixel*(0.6,0) + (0.5,0.45):
  if (imag(z) > 0.5)
    z = 2*z - (0,1)
  elseif (real(z) > 0.5)
    z = 2*z - 1
  else
    z = 2*z
  endif
  |z| <= 127
}

Barnsley (ORIGIN) { ; the two-sided map of Barnsley's first set, c = (0.6,1.1)
  z = pixel, c = (0.6, 1.1):
  if (real(z) >= 0)
    z = (z - 1)*c
  else
    z = (z + 1)*c
  endif
  |z| <= 4
}

Morph (XAXIS) { ; the exponent grows from 2 at the left edge to 4 at the right (scrnpix)
  c = pixel, z = 0
  n = 2 + 2*real(scrnpix)/real(scrnmax):
  z = z^n + c
  |z| <= 4
}

Chequer (NOSYM) { ; alternate pixels see a slightly moved plane (whitesq)
  z = c = pixel + whitesq*(0.01,0.01):
  z = z*z + c
  |z| <= 4
}

Dust (NOSYM) { ; a random kick in every iteration: different on every run (rand)
  z = c = pixel:
  z = z*z + c + (rand - (0.5,0.5))*0.05
  |z| <= 4
}

SeededDust (NOSYM) { ; the same kick, repeatable: srand seeds the random numbers
  z = c = pixel
  s = srand(1234):
  z = z*z + c + (rand - (0.5,0.5))*0.05
  |z| <= 4
}

Spotlight (NOSYM) { ; only a disc around the window's centre is computed (center, magxmag)
  z = c = pixel
  d = |(pixel - center)*real(magxmag)|:
  z = z*z + c
  |z| <= 4 && d < 1.2
}

Turned (ORIGIN) { ; a Julia set turned by 30 degrees plus the window's rotation (rotskew)
  a = (real(rotskew) + 30)/57.29578
  z = pixel*exp((0,1)*a):
  z = z*z + (-0.4, 0.6)
  |z| <= 4
}

FnJulia (NOSYM) { ; z -> fn2(z) + c; fn2 defaults to sqr
  z = pixel:
  z = fn2(z) + (-0.7269, 0.1889)
  |z| <= 4
}

FnMandel (NOSYM) { ; z -> fn1(z) + c; fn1 defaults to sin
  z = 0, c = pixel*2:
  z = fn1(z) + c
  |imag(z)| < 2500
}

FnRatio (NOSYM) { ; z -> c*fn3(z)^2/fn4(z) (sinh(z)*tanh(z) with the defaults)
  z = pixel*2, c = (1, 0.5):
  z = c*fn3(z)/fn4(z)*fn3(z)
  |real(z)| < 2500
}

FnProduct (NOSYM) { ; z -> fn3(z)*fn4(z) + c
  z = 0, c = pixel:
  z = fn3(z)*fn4(z) + c
  |z| < 100
}

Polynomial (XAXIS_NOPARM) { ; z -> (1+p3)*z^3 + p4*z^2 + p5*z + c
  z = c = pixel:
  z = (1 + p3)*z*z*z + p4*z*z + p5*z + c
  |z| <= 4
}

ExpJulia (XAXIS) { ; z -> exp(z) - 0.3
  z = pixel*4:
  z = exp(z) - 0.3
  real(z) < 50
}

ExpMandel (XAXIS) { ; z -> exp(z) + c
  z = 0, c = pixel*1.5:
  z = exp(z) + c
  real(z) < 50
}

Cosine (XAXIS) { ; z -> cos(z) + c
  z = c = pixel*2:
  z = cos(z) + c
  |imag(z)| < 2500
}

Compare (XAXIS) { ; bands from the comparisons and "||"
  z = c = pixel:
  z = z*z + c
  (|z| <= 4) && ((real(z) != 0) || (imag(z) == 0))
}

Reciprocal (XAXIS) { ; z -> z^2 + c + 0.1/z, with 1/z written as a negative power
  z = c = pixel:
  z = z*z + c + 0.1*z^(-1)
  |z| <= 4
}

LastSquare (XAXIS) { ; the bailout reads LastSqr, the |z|^2 that sqr left behind
  z = c = pixel:
  z = sqr(z) + c
  LastSqr <= 4
}

Flipped (YAXIS) { ; flip swaps the parts: the Mandelbrot set on its side
  c = flip(pixel) - (0.5,0), z = 0:
  z = z*z + c
  |z| <= 4
}

Rounded (XAXIS) { ; a Mandelbrot set on a coarse lattice (round, floor)
  c = round(pixel*40)/40, z = floor((0,0)):
  z = z*z + c
  |z| <= 4
}

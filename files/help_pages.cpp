// The generated help pages: keywords.html from the keyword table, types.html and one page per
// selectable type from the type table. A short hand-written description per type and a
// meaning per keyword sit here beside the generator; the tables give the rest.
#include "files/help_pages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "engine/safe_write.h"
#include "engine/type_table.h"
#include "files/options.h"

namespace files {

namespace {

// Builds the help pages as complete HTML strings and writes them to disk. Control starts in
// write_help_pages, which makes the directories, then writes the keyword list, the type list and
// one page for each listed type. The page builders take names, prompts and defaults from the
// engine and option tables, and pair them with the prose here by looking up the exact name. File
// names and links both come from type_page_name, so a link and the file it points to agree. The
// list of types is shared with the engine and is built on first use.
struct NamedText {
    // The lookup key, compared byte for byte with the name in the keyword or type table. A change
    // of case or spelling in either place breaks the pairing, and the page then appears without
    // this text.
    const char* name;
    // Plain text, not HTML: it goes through html() when a page is built, so characters such as <
    // can be written here as they are, and tags would show up literally on the page.
    const char* text;
};

// What each keyword does; its accepted form comes from the keyword table.
const NamedText keyword_meanings[] = {
    {"batch", "run without a window and without questions; the image is saved when done"},
    {"maxhistory", "how many earlier images the history keeps"},
    {"fpu", "accepted for old option files; the arithmetic is always the machine's own"},
    {"exitnoask", "end the program without asking first"},
    {"makepar", "write the settings of the restored image as a parameter-set entry instead of drawing"},
    {"filename", "restore a saved image (an unfinished one is finished); a directory starts the file chooser there"},
    {"map", "load the palette from a palette file"},
    {"colors", "the palette written out as colour codes, as parameter sets store it"},
    {"recordcolors", "how parameter sets record the palette: by file name, compressed or in full"},
    {"maxlinelength", "the longest line written into parameter files"},
    {"comment", "comment lines written into the next parameter-set entry"},
    {"savename", "the file the image is saved to"},
    {"savetime", "save the unfinished image every so many minutes, so a crash loses little"},
    {"overwrite", "let savename replace an existing file instead of advancing the number in the name"},
    {"warn", "warn instead of advancing the number when the save file exists"},
    {"gif87a", "save in the older GIF 87a form, without the information record"},
    {"dither", "dither colour images to two colours when they are loaded"},
    {"fastrestore", "restore images without asking about the video mode"},
    {"parmfile", "the parameter file offered by the @ command"},
    {"formulafile", "the formula file that type=formula takes its formula from"},
    {"formulaname", "the formula entry used by type=formula"},
    {"lfile", "the L-system file of type=lsystem"},
    {"lname", "the L-system entry drawn by type=lsystem"},
    {"ifsfile", "the IFS file of type=ifs"},
    {"ifs", "the IFS entry drawn by type=ifs (two dimensions)"},
    {"ifs3d", "the IFS entry drawn by type=ifs in three dimensions"},
    {"orgfrmdir", "a directory of many formula files, searched by formula name"},
    {"curdir", "look for files in the current directory first"},
    {"tempdir", "where temporary files (disk video) go"},
    {"workdir", "the directory files are read from and saved to"},
    {"reset", "set every option back to its default, or to the rules of an older release"},
    {"release", "draw as the given release did, for images saved by older releases"},
    {"makemig", "join the pieces of a pieced image into one multiple-image GIF"},
    {"orbitsave", "save the orbit points of orbit types to orbits.raw, or play them as sound"},
    {"type", "the fractal type"},
    {"params", "the type's parameters, in the order of its prompts"},
    {"function", "the functions fn1 to fn4 of the types that use them"},
    {"corners", "the window on the complex plane: left, right, bottom, top (and a third corner for a skewed window)"},
    {"center-mag", "the window by its centre, magnification, stretch, rotation and skew"},
    {"viewwindows", "draw a smaller image in the window: reduction, aspect, crop, width and height"},
    {"aspectdrift", "how far the aspect may drift before a zoom is squared up"},
    {"invert", "invert the plane in a circle of this radius and centre"},
    {"initorbit", "the starting value of the orbit: the pixel, or a fixed complex number"},
    {"orbitname", "the type whose orbit julibrot draws"},
    {"3dmode", "how julibrot draws its depth: one eye, the left or the right eye, or red-blue glasses"},
    {"julibrot3d", "julibrot's view: depth slices, origin, depth, height, width and eye distance"},
    {"julibroteyes", "distance between the eyes for julibrot stereo pictures"},
    {"julibrotfromto", "the range of the parameter plane julibrot walks through"},
    {"miim", "inverse Julia: breadth, depth or walk; left or right choice; and its four parameters"},
    {"bfdigits", "digits of arbitrary precision for deep zooms (0: as many as the zoom needs)"},
    {"deepzoom", "how a window too deep for doubles is drawn: every pixel in big numbers (arbitrary), or each pixel as a small difference from a reference orbit in big numbers (perturbation, much faster; mandel, julia and the whole powers of manzpower and julzpower)"},
    {"float", "compute in floating point instead of fixed point"},
    {"ismand", "for types with both planes: draw the parameter plane (yes) or the Julia plane (no)"},
    {"symmetry", "force a symmetry, which halves or quarters the work"},
    {"rseed", "the seed of the random numbers (plasma, diffusion, random colours)"},
    {"maxiter", "the most iterations per pixel before a point counts as inside"},
    {"iterincr", "accepted for old option files"},
    {"bailout", "the size at which an orbit counts as escaped"},
    {"bailoutest", "how the size of the orbit is measured for the bailout test"},
    {"inside", "the colour of points that never escape, or a rule that colours them"},
    {"outside", "how escaped points are coloured, or one colour for all of them"},
    {"proximity", "the distance used by the inside colourings bof60, bof61 and the orbit traps"},
    {"fillcolor", "fill the areas that boundary tracing finds with one colour"},
    {"finattract", "look for finite attractors and colour by them"},
    {"nobof", "let the inside colourings bof60 and bof61 work on every type"},
    {"biomorph", "colour points whose real or imaginary part is small with this colour"},
    {"potential", "continuous potential colouring: top colour, slope and bailout"},
    {"decomp", "colour escaped points by the angle of the last orbit value, in N sectors"},
    {"distest", "distance estimator: draw the set's boundary at a given width"},
    {"periodicity", "detect periodic orbits to stop early inside the set"},
    {"logmap", "map iteration counts to colours logarithmically"},
    {"logmode", "how the logarithmic map is computed"},
    {"ranges", "colour by iteration ranges: each value is the top of a range"},
    {"passes", "the drawing mode"},
    {"cyclerange", "the palette entries that colour cycling moves"},
    {"olddemmcolors", "colour the distance estimator as older releases did"},
    {"mathtolerance", "how close fixed-point and arbitrary-precision checks must agree"},
    {"minstack", "the stack kept free for arbitrary-precision work"},
    {"showdot", "show the pixel being computed with a dot of this colour (and size)"},
    {"showorbit", "draw each pixel's orbit while it is computed"},
    {"orbitdelay", "slow down the orbit display"},
    {"sound", "sound while drawing: off, a beep, or a tone from x, y or z"},
    {"debugflag", "a debugging value (same as debug)"},
    {"debug", "a debugging value that changes internal choices"},
    {"threads", "how many threads compute the image (0: one for every core); the image is the same with any number"},
    {"textcolors", "the colours of the text screens"},
    {"video", "the size of the image"},
    {"3d", "turn a saved image into 3D, or lay it over the present one"},
    {"sphere", "wrap the image around a sphere instead of a plane"},
    {"rotation", "3D rotation about the x, y and z axes"},
    {"scalexyz", "3D scale of x, y and the height"},
    {"roughness", "how much the colour value raises the 3D surface"},
    {"waterline", "colours below this are flattened into a lake"},
    {"filltype", "how the 3D surface is filled: points, wire, surfaces, light source"},
    {"perspective", "the 3D viewer distance (0: no perspective)"},
    {"xyshift", "move the 3D image on the screen"},
    {"xyadjust", "move the 3D image before perspective"},
    {"lightsource", "direction of the 3D light"},
    {"smoothing", "smoothing of the 3D light"},
    {"ambient", "the 3D ambient light"},
    {"haze", "haze over far parts of a 3D image"},
    {"randomize", "randomise 3D colours to hide banding"},
    {"transparent", "colours that let the image below show through in a 3D overlay"},
    {"longitude", "the longitudes the sphere covers"},
    {"latitude", "the latitudes the sphere covers"},
    {"radius", "the radius of the sphere"},
    {"preview", "draw a coarse 3D preview first"},
    {"showbox", "show the 3D box in the preview"},
    {"coarse", "the coarseness of the 3D preview"},
    {"stereo", "3D stereo: none, alternate, superimposed, photo or stereo pair"},
    {"interocular", "distance between the eyes for 3D stereo"},
    {"converge", "where the two 3D views meet"},
    {"crop", "cropping of the left and right 3D views"},
    {"bright", "brightness of the red and blue 3D views"},
    {"fullcolor", "write a full-colour light-source 3D image"},
    {"targa_overlay", "lay 3D work over an existing full-colour file"},
    {"truecolor", "also write a full-colour image of the iterations"},
    {"truemode", "what the full-colour image holds"},
    {"usegrayscale", "grey light-source 3D images instead of a palette"},
    {"monitorwidth", "the width of the monitor, for stereograms"},
    {"stereodepth", "how deep a random-dot stereogram's picture lies"},
    {"targetbars", "the bars a viewer aligns a random-dot stereogram by"},
    {"stereoimagemap", "take a random-dot stereogram's dots from the last image opened"},
    {"autostereo", "turn a batch run's image into a random-dot stereogram"},
    {"starfield", "turn a batch run's image into a starfield"},
    {"background", "the 3D background colour"},
    {"ray", "write the 3D image as a scene file: 1 DKB/POV-Ray, 2 Vivid, 3 raw, 4 MTV, 5 Rayshade, 6 Acrospin, 7 DXF"},
    {"brief", "write brief scene files"},
    {"lightname", "the file name of the full-colour or scene output"},
    {"askvideo", "accepted for old option files"},
    {"ramvideo", "accepted for old option files"},
    {"tplus", "accepted for old option files"},
    {"noninterlaced", "accepted for old option files"},
    {"maxcolorres", "accepted for old option files"},
    {"pixelzoom", "accepted for old option files"},
    {"cyclelimit", "accepted for old option files"},
    {"autokey", "accepted for old option files"},
    {"autokeyname", "accepted for old option files"},
    {"exitmode", "accepted for old option files"},
    {"tweaklzw", "accepted for old option files"},
    {"printer", "accepted for old option files; printing uses the system's printers"},
    {"printfile", "accepted for old option files"},
    {"rleps", "accepted for old option files"},
    {"colorps", "accepted for old option files"},
    {"epsf", "accepted for old option files"},
    {"title", "accepted for old option files"},
    {"translate", "accepted for old option files"},
    {"plotstyle", "accepted for old option files"},
    {"halftone", "accepted for old option files"},
    {"linefeed", "accepted for old option files"},
    {"comport", "accepted for old option files"},
};

// Each selectable type's formula in words.
const NamedText type_descriptions[] = {
    {"mandel", "z starts at 0 and is replaced by z squared plus c, where c is the pixel. Points whose orbit stays small belong to the Mandelbrot set."},
    {"julia", "z starts at the pixel and is replaced by z squared plus c, with c fixed by the two parameters. Each c gives its own Julia set."},
    {"lambda", "z starts at the pixel; each step z becomes lambda times z times (1 minus z), lambda being the parameters."},
    {"plasma", "Not an iteration: a random cloud made by splitting the image into squares and giving each midpoint the mean of its corners plus random noise."},
    {"manowar", "Two orbits, z and an older copy of z: z becomes z squared plus the old z plus c, c being the pixel."},
    {"manowarj", "The Julia form of manowar: the pixel starts the orbit and the parameters are c."},
    {"test", "A plain test pattern for trying out the drawing modes."},
    {"sierpinski", "A folding rule: z is doubled, and 1 or i is subtracted when its real or imaginary part is past one half; the escaping points draw the Sierpinski triangle."},
    {"barnsleym1", "Barnsley's first map in the parameter plane: z becomes (z - 1) c or (z + 1) c, depending on the sign of a product of the parts of z and c."},
    {"barnsleyj1", "The Julia form of barnsleym1: c comes from the parameters."},
    {"barnsleym2", "Barnsley's second map in the parameter plane: like the first, with the choice made by a different sign test."},
    {"barnsleyj2", "The Julia form of barnsleym2."},
    {"barnsleym3", "Barnsley's third map in the parameter plane: z becomes z squared minus 1 (plus a term in c when the real part of z is positive)."},
    {"barnsleyj3", "The Julia form of barnsleym3."},
    {"sqr(fn)", "z becomes the square of fn1(z), starting at the pixel, scaled by the parameters."},
    {"fn+fn", "z becomes p1 times fn1(z) plus p2 times fn2(z)."},
    {"fn*fn", "z becomes fn1(z) times fn2(z)."},
    {"fn(z*z)", "z becomes fn1 of z squared."},
    {"sqr(1/fn)", "z becomes the square of 1 / fn1(z)."},
    {"fn*z+z", "z becomes p1 times fn1(z) times z plus p2 times z."},
    {"mandellambda", "The parameter plane of lambda: z starts at one half and lambda is the pixel."},
    {"marksmandel", "z becomes c to the power (p3 - 1) times z squared plus c: the Mandelbrot set warped by a power of c."},
    {"marksjulia", "The Julia form of marksmandel."},
    {"marksmandelpwr", "A power variant of marksmandel that uses fn1."},
    {"cmplxmarksmand", "marksmandel with a complex exponent given by the parameters."},
    {"cmplxmarksjul", "The Julia form of cmplxmarksmand."},
    {"unity", "An orbit that pulls points towards the unit circle; the colour shows how fast it gets there."},
    {"mandel4", "z becomes z to the fourth power plus c, c being the pixel."},
    {"julia4", "z becomes z to the fourth power plus c, with c from the parameters."},
    {"ifs", "An iterated function system: a point is moved again and again by one of several affine maps chosen at random, and each position is plotted. The maps come from the IFS file (ifsfile, ifs)."},
    {"kamtorus", "Orbits of a rotation of the plane combined with a squaring, drawn for a range of starting points: the rings of a Kolmogorov-Arnold-Moser torus."},
    {"kamtorus3d", "kamtorus in three dimensions: the orbit number is the height."},
    {"lambdafn", "z becomes lambda times fn1(z), lambda being the parameters."},
    {"manfn+zsqrd", "z becomes fn1(z) plus z squared plus c, with c the pixel."},
    {"julfn+zsqrd", "The Julia form of manfn+zsqrd."},
    {"mandelfn", "z becomes c times fn1(z), c being the pixel."},
    {"manzpower", "z becomes z to the power p3 plus c, c being the pixel."},
    {"julzpower", "z becomes z to the power p3 plus c, with c from the parameters."},
    {"manzzpwr", "z becomes z to the power z plus z to the power p3 plus c."},
    {"julzzpwr", "The Julia form of manzzpwr."},
    {"manfn+exp", "z becomes fn1(z) plus e to the power z plus c."},
    {"julfn+exp", "The Julia form of manfn+exp."},
    {"popcorn", "For each pixel, a short orbit of x minus h times sin(y + tan 3y) and y minus h times sin(x + tan 3x) is plotted, leaving popcorn-like curls."},
    {"popcornjul", "The popcorn step used as an escape-time type: each pixel is coloured by its own orbit."},
    {"lorenz", "The Lorenz system of three differential equations, stepped with time step dt, drawn as the x-y path of one orbit."},
    {"lorenz3d", "The Lorenz orbit drawn in three dimensions with the view of the 3D options."},
    {"lorenz3d1", "A Lorenz-like system with one lobe, drawn in three dimensions."},
    {"lorenz3d3", "A Lorenz-like system with three lobes, drawn in three dimensions."},
    {"lorenz3d4", "A Lorenz-like system with four lobes, drawn in three dimensions."},
    {"rossler3d", "The Rossler system of three differential equations, drawn in three dimensions."},
    {"newton", "Newton's method for the roots of z to the power p1 minus 1; the colour shows how many steps a pixel needs."},
    {"newtbasin", "Newton's method for z to the power p1 minus 1; the colour shows which root a pixel ends at."},
    {"complexnewton", "Newton's method for z to a complex power minus a complex root, the powers given by the parameters."},
    {"complexbasin", "complexnewton coloured by the root each pixel reaches."},
    {"formula", "The formula comes from a formula file (formulafile, formulaname), written in the formula language."},
    {"julibrot", "A four-dimensional object made of Julia sets: slices through the parameter space of orbitname, drawn with depth."},
    {"henon", "The Henon map: x becomes 1 + y - a x squared and y becomes b x; one orbit is plotted."},
    {"pickover", "Pickover's attractor in three dimensions: sines and cosines of the coordinates drive the next point."},
    {"gingerbreadman", "The orbit of x becomes 1 - y + |x| and y becomes x, which draws a gingerbread man."},
    {"diffusion", "Limited diffusion aggregation: particles walk at random until they touch the growing cluster."},
    {"spider", "z becomes z squared plus c and c becomes c halved plus z, both starting at the pixel."},
    {"tetrate", "z becomes c to the power z, a tower of powers of the pixel."},
    {"magnet1m", "A model of magnetism: z becomes ((z squared + c - 1) / (2z + c - 2)) squared, in the parameter plane."},
    {"magnet1j", "The Julia form of magnet1m."},
    {"magnet2m", "A second, cubic magnet formula, in the parameter plane."},
    {"magnet2j", "The Julia form of magnet2m."},
    {"bifurcation", "The logistic map x becomes x + r x (1 - x) for each r across the image; the values it settles at are plotted upwards."},
    {"biflambda", "Bifurcation of x becomes r x (1 - x)."},
    {"bif=sinpi", "Bifurcation of x becomes r sin(pi x)."},
    {"bif+sinpi", "Bifurcation of x becomes x + r sin(pi x)."},
    {"bifstewart", "Bifurcation of x becomes r x squared - 1."},
    {"bifmay", "Bifurcation of May's population map x becomes r x / (1 + x) to the power beta."},
    {"lsystem", "A Lindenmayer system: a word is rewritten by its rules a number of times (the order) and then drawn by a turtle. The rules come from the L-system file (lfile, lname)."},
    {"fn(z)+fn(pix)", "z becomes fn1(z) plus fn2 of the pixel times the parameters."},
    {"tim's_error", "A formula kept for the shapes a programming slip once gave, with fn1."},
    {"hopalong", "The hopalong orbit: x becomes y minus the sign of x times the root of |b x - c|, and y becomes a - x."},
    {"circle", "Colours by the integer part of the square of the pixel's distance from the centre: circles that make moire patterns."},
    {"martin", "Martin's orbit: x becomes y - sin x, y becomes a - x."},
    {"lyapunov", "The Lyapunov exponent of the logistic map whose rate switches between the pixel's two coordinates by a pattern given as p1; stable regions are coloured."},
    {"lambda(fn||fn)", "z becomes lambda times fn1(z) when |z| is below the shift value, otherwise lambda times fn2(z)."},
    {"julia(fn||fn)", "z becomes fn1(z) plus c below the shift value, fn2(z) plus c above it."},
    {"manlam(fn||fn)", "The parameter plane of lambda(fn||fn)."},
    {"mandel(fn||fn)", "The parameter plane of julia(fn||fn)."},
    {"halley", "Halley's method, a faster relative of Newton's method, for the roots of a polynomial of degree p1; the colour shows the steps."},
    {"dynamic", "A dynamic system stepped by Euler's method from each point of a grid; the paths are drawn."},
    {"quat", "The Mandelbrot set in quaternions: a slice through four dimensions."},
    {"quatjul", "The Julia set in quaternions: a slice through four dimensions."},
    {"cellular", "A one-dimensional cellular automaton: each row of the image is the next generation of the row above, by the rule in the parameters."},
    {"julia_inverse", "Inverse iteration: z becomes plus or minus the square root of (z - c), plotting points that fall onto the Julia set."},
    {"mandelcloud", "Mandelbrot orbits plotted as clouds of points."},
    {"phoenix", "z becomes z squared plus p1 plus p2 times the previous z: a Julia set with memory."},
    {"mandphoenix", "The parameter plane of phoenix."},
    {"phoenixcplx", "phoenix with complex parameters."},
    {"mandphoenixclx", "The parameter plane of phoenixcplx."},
    {"hypercomplex", "The Julia set in hypercomplex numbers, a slice through four dimensions, with fn1."},
    {"hypercomplexj", "The Julia form of the hypercomplex type."},
    {"frothybasin", "The basins of the three attractors of a map of the plane; each basin has its own colours."},
    {"icons", "Symmetric icons: an orbit of a map with the symmetry of the given degree is plotted."},
    {"icons3d", "Symmetric icons drawn in three dimensions."},
    {"ant", "Langton's ant and its kin: an ant walks over the screen, turning by the colour it stands on and changing it."},
    {"chip", "Chip's orbit, a hopalong variant with logarithms and cosines."},
    {"quadruptwo", "Quadruptwo's orbit, a hopalong variant with sines and arctangents."},
    {"threeply", "Threeply's orbit, a hopalong variant with three terms of sines and cosines."},
    {"volterra-lotka", "Predator and prey: the Volterra-Lotka equations solved from each pixel."},
    {"escher_julia", "A Julia set whose inside is filled with a small copy of itself, as in a picture of endless tiles."},
    {"latoocarfian", "The latoocarfian orbit: sines of the coordinates scaled by the four parameters."},
};

// What a family of types does with each pixel, said once for the family.
const char* family_text(engine::DrawFamily family) {
    // Several families share a paragraph through grouped case labels. Every path returns a string
    // literal, so the result is never null and has no owner; type_page depends on this and passes
    // it to html() without a test.
    switch (family) {
    case engine::FAMILY_E:
        return "An escape-time type: each pixel starts an orbit, which is iterated until it escapes "
               "past the bailout or reaches maxiter. The pixel's colour comes from the number of "
               "iterations (outside) or from the inside rule. The drawing modes (passes) and "
               "symmetry speed it up.";
    // The dynamic and inverse Julia families are grouped with the two-dimensional and
    // three-dimensional orbit types because the same sentence about plotted points serves them
    // all.
    case engine::FAMILY_ORBIT: case engine::FAMILY_ORBIT_INT:
    case engine::FAMILY_ORBIT3D: case engine::FAMILY_ORBIT3D_INT:
    case engine::FAMILY_DYNAMIC: case engine::FAMILY_INVERSE_JULIA:
        return "An orbit type: one orbit, or a few, is followed and every point it visits is "
               "plotted, so the picture grows until the orbit limit is reached. orbitsave=yes "
               "writes the points to orbits.raw.";
    case engine::FAMILY_IFS: case engine::FAMILY_LSYSTEM:
        return "A type drawn from an entry file: the shape is defined by the chosen entry, and "
               "the picture is plotted rather than computed pixel by pixel.";
    case engine::FAMILY_BIF: case engine::FAMILY_LYAPUNOV:
        return "A bifurcation type: a one-dimensional map is iterated for each column of the "
               "image, with its rate taken from the column.";
    // A family without a case of its own still gets a paragraph here. A newly added family
    // therefore needs a case only when this general wording would be untrue for it.
    default:
        return "A type with its own drawing routine, which fills the image by its own rules "
               "rather than by the drawing modes.";
    }
}

// A linear search that returns the first entry with this exact name, so a second entry of the same
// name further down would have no effect. The count must be the real length of the table; the
// callers get it with std::size, which follows the table as entries are added.
const char* find_text(const NamedText* table, size_t count, const char* name) {
    for (size_t i = 0; i < count; ++i)
        if (!std::strcmp(table[i].name, name)) return table[i].text;
    // A missing name is an ordinary result and both callers handle it: keyword_page leaves the
    // meaning cell empty, and type_page leaves out the descriptive paragraph.
    return nullptr;
}

// Text for HTML: the five markup characters escaped.
std::string html(const std::string& text) {
    // The result is built in a second string, so the & of an entity just added is not scanned
    // again. For example, a<b becomes a&lt;b and not a&amp;lt;b. Text must pass through here just
    // once, since a second pass would escape the entities themselves.
    std::string out;
    // Working byte by byte does no harm to UTF-8 text: the bytes of a multi-byte character are all
    // above the ASCII range, so they match no case and are copied unchanged.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        // Quotes are escaped because the result is also used inside double-quoted attributes, such
        // as the row id in keyword_page and the alt text in type_page. A bare quote there would
        // end the attribute early.
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The up argument is the relative path from the page to the top help directory: empty for
// keywords.html and types.html, "../" for pages inside types/. A wrong value breaks the style
// sheet and all the navigation links at once. It is inserted as it stands, while the title is
// escaped in both places where it appears. The body and html elements stay open for page_end to
// close.
std::string page_start(const std::string& title, const char* up) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + html(title) +
           "</title>\n<link rel=\"stylesheet\" href=\"" + up + "help.css\">\n</head>\n<body>\n"
           "<p class=\"nav\"><a href=\"" + up + "index.html\">Contents</a> | <a href=\"" + up +
           "types.html\">Fractal types</a> | <a href=\"" + up + "keywords.html\">Keywords</a></p>\n"
           "<h1>" + html(title) + "</h1>\n";
}

// Closes the elements that page_start opened, so each page builder has to append it last. It is a
// plain character pointer, which is why the builders add it to an expression that is already a
// std::string.
const char* const page_end = "<p class=\"generated\">This page is generated from the program's tables "
                             "by morvalen --help-pages.</p>\n</body>\n</html>\n";

// Ten significant digits without trailing zeros: 0.5 gives "0.5", 3.0 gives "3", and 1e20 gives
// "1e+20". The longest result has a sign, ten digits, a decimal point and a three-digit exponent,
// about 17 characters, so the buffer has ample room.
std::string number(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// Two conditions must hold: the name does not begin with an asterisk, and the OFFERED bit is set
// in the flags. The argument indexes the type table directly, so the caller has to rule out a
// negative index first, as type_page does when it follows a link.
bool selectable(int t) {
    return engine::type_table[t].name[0] != '*' && (engine::type_table[t].flags & engine::OFFERED);
}

// The types of the list, sorted as the fractal-type dialog sorts them.
const std::vector<int>& listed_types() {
    // An empty list is taken to mean that it has not been built yet, so the pages can be generated
    // without the dialog having been opened before. The returned reference is to the engine's own
    // vector, not a copy: nothing may rebuild that vector while a caller is looping over it.
    if (engine::selectable_types.empty()) engine::build_selectable_type_list();
    return engine::selectable_types;
}

// Writes one whole page through a SafeFile and returns 0, or returns -1 with a message in error.
// On success error is left as it was, so callers must test the result and not the string.
int write_text(const std::string& path, const std::string& text, std::string& error) {
    SafeFile f;
    if (safe_open(f, path) != 0) {
        error = "Can't write " + path + ": " + std::strerror(errno);
        return -1;
    }
    // Compares the bytes accepted with the bytes offered, which catches a partial write. Success
    // here is not yet final: the stream may still hold data in its buffer, so a full disk can show
    // up as late as the commit.
    const bool written = std::fwrite(text.data(), 1, text.size(), f.stream) == text.size();
    // The order matters: the commit is tried only when all the text was accepted, so a page cut
    // short does not take the place of a good one under the final name.
    if (!written || safe_commit(f) != 0) {
        // The message is built before safe_abandon is called, because the library calls made while
        // cleaning up could change errno and the text would then give the wrong reason.
        error = "Can't write " + path + ": " + std::strerror(errno);
        // Reached after a short write and after a failed commit alike, so both ways of failing
        // give up the temporary file.
        safe_abandon(f);
        return -1;
    }
    return 0;
}

}  // namespace

// Turns a type name into a path that serves both as a file name and as a link. Letters, digits and
// underscores stay; any other byte becomes a hyphen and two hex digits. For example, sqr(1/fn)
// gives types/sqr-281-2ffn-29.html, so the slash in the name does not start another directory. The
// hyphen itself is encoded too, as in volterra-2dlotka. A hyphen in the result therefore marks an
// encoded byte, and two different type names cannot give the same path.
std::string type_page_name(const char* type_name) {
    std::string out = "types/";
    for (const char* p = type_name; *p; ++p) {
        // Plain char may be signed. Without the cast, a byte above 127 would become a negative int
        // and print as eight hex digits, which would be cut off in the small buffer below. As an
        // unsigned char the value is 0 to 255, which %02x prints as exactly two digits.
        const unsigned char c = static_cast<unsigned char>(*p);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') {
            out += static_cast<char>(c);
        } else {
            // Exactly the room needed: the hyphen, two hex digits and the terminating zero. A
            // longer escape form would need a larger buffer.
            char hex[4];
            std::snprintf(hex, sizeof hex, "-%02x", c);
            out += hex;
        }
    }
    return out + ".html";
}

// The picture has the same path as the page except for the extension, so the two stay side by side
// in types/ and share the encoding of the name.
std::string type_picture_name(const char* type_name) {
    std::string page = type_page_name(type_name);
    // The 5 is the length of ".html", which type_page_name puts at the end: types/mandel.html has
    // 17 characters, the first 12 are kept, and the result is types/mandel.gif. If the page
    // extension changes, this number must change with it.
    return page.substr(0, page.size() - 5) + ".gif";
}

// Returns the complete page as a string and writes nothing itself. The page belongs in the top
// help directory, hence the empty prefix given to page_start.
std::string keyword_page() {
    std::string out = page_start("Keywords", "");
    out += "<p>Every keyword of the option language, as written on morvalen's command line, in an "
           "option file (@FILE) or in a parameter-set entry: <code>KEYWORD=VALUE</code>, with no "
           "spaces in the value and its parts separated by <code>/</code>. Keywords marked "
           "<em>start-up</em> count only at start (command line, shared options file, @FILE/ENTRY "
           "on the command line), not in a parameter set read later. <code>morvalen --keywords</code> "
           "prints the same list.</p>\n"
           "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<tr><th>Keyword</th><th>Accepts</th><th>Meaning</th></tr>\n";
    // The rows follow the order of keyword_table, which decides what is listed. An entry in
    // keyword_meanings whose name is not in that table does not appear on the page.
    for (int i = 0; i < keyword_count; ++i) {
        const Keyword& k = keyword_table[i];
        // May be null for a keyword that has no meaning written yet. The row is still produced,
        // with an empty last cell, so a new keyword shows up on the page before its text exists.
        const char* meaning = find_text(keyword_meanings, std::size(keyword_meanings), k.name);
        // The id on each row makes the keyword a link target, so keywords.html#maxiter leads to
        // the row for maxiter. The start-up mark is added outside html() because it is real
        // markup; the name, the accepted form and the meaning are table text and are escaped.
        out += "<tr id=\"" + html(k.name) + "\"><td><code>" + html(k.name) + "</code></td><td>" + html(k.accepts) +
               "</td><td>" + html(meaning ? meaning : "") + (k.startup_only ? " <em>(start-up)</em>" : "") +
               "</td></tr>\n";
    }
    return out + "</table>\n" + page_end;
}

// Like keyword_page, this builds a page for the top help directory, so its links keep the types/
// part that type_page_name puts in front.
std::string type_list_page() {
    std::string out = page_start("Fractal types", "");
    out += "<p>The types offered by Fractal Formula (key T), chosen in morvalen with "
           "<code>type=NAME</code>. Each page tells the formula in words, the parameters with "
           "their prompts and defaults, and shows a small picture of the type at its "
           "defaults.</p>\n<ul class=\"types\">\n";
    // The visible name goes through html(), but the link does not need to: type_page_name yields
    // just letters, digits, underscores, hyphens, the slash of its prefix and the dot of its
    // extension, none of which has a meaning in HTML.
    for (int t : listed_types())
        out += "<li><a href=\"" + type_page_name(engine::type_table[t].name) + "\">" + html(engine::type_table[t].name) +
               "</a></li>\n";
    return out + "</ul>\n" + page_end;
}

// Builds the page of one type; t must be a valid index into the type table, since it is used
// without a check. The sections for the description, the parameters, the functions and the partner
// types depend on what the tables hold for the type, so a page can be quite short.
std::string type_page(int t) {
    const engine::TypeRecord& r = engine::type_table[t];
    // The page itself lies in types/, so a link to its picture must not repeat that directory.
    // Dropping the first 6 characters, the length of "types/", turns types/mandel.gif into
    // mandel.gif. The partner links further down are cut in the same way.
    const std::string leaf = type_picture_name(r.name).substr(6);
    // The explicit std::string is needed because a string literal and a character pointer cannot
    // be added. The "../" leads from types/ back up to the shared style sheet and the top pages.
    std::string out = page_start(std::string("Type ") + r.name, "../");
    const char* words = find_text(type_descriptions, std::size(type_descriptions), r.name);
    // The type's own description is optional while the family paragraph after it is not, so a type
    // added to the table without a text here still has an explanation on its page.
    if (words) out += "<p>" + html(words) + "</p>\n";
    out += "<p>" + html(family_text(r.family)) + "</p>\n";
    // The tag is written without checking that the picture exists, and write_help_pages does not
    // draw one. The file has to be put beside the page under the name from type_picture_name;
    // until then a browser shows the alt text.
    out += "<p><img src=\"" + leaf + "\" alt=\"" + html(r.name) + " at its defaults\" width=\"160\" height=\"120\"></p>\n";
    out += "<p>Command line: <code>morvalen type=" + html(r.name) + "</code></p>\n";

    // The rows are collected before the heading is written, because the choice between a table and
    // the sentence about no parameters depends on whether any prompt was found.
    std::string rows;
    for (int i = 0; i < 10; ++i) {
        const char* prompt = engine::param_prompt(t, i);
        // An empty prompt marks an unused slot. It is skipped rather than ending the loop, so a
        // used slot after a gap is still listed, and the number shown remains that of the slot:
        // prompts in slots 0 and 2 give p1 and p3, matching the positions in params=.
        if (prompt[0] == '\0') continue;
        const char* kind = "a number";
        // The first character of a prompt can carry the kind of value: + for a whole number, # for
        // a whole number that is not negative. It is an instruction and not part of the wording,
        // so it is stepped over: "+Order" is shown as "Order" with the kind "a whole number".
        // Moving the local pointer leaves the table's string untouched.
        if (prompt[0] == '+') {
            kind = "a whole number";
            ++prompt;
        } else if (prompt[0] == '#') {
            kind = "a whole number, 0 or more";
            ++prompt;
        }
        // Slots count from 0 but the page counts from 1, as the option language does with p1, p2
        // and so on. The kind is one of the fixed phrases above and needs no escaping, unlike the
        // prompt, which comes from the engine.
        rows += "<tr><td>p" + std::to_string(i + 1) + "</td><td>" + html(prompt) + "</td><td>" + kind + "</td><td>" +
                number(engine::param_default(t, i)) + "</td></tr>\n";
    }
    if (rows.empty()) {
        out += "<h2>Parameters</h2>\n<p>This type has no parameters.</p>\n";
    } else {
        out += "<h2>Parameters</h2>\n<p>Set with <code>params=P1/P2/...</code> or with Fractal Params "
               "(key Z).</p>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<tr><th></th><th>Prompt</th><th>Kind</th><th>Default</th></tr>\n" +
               rows + "</table>\n";
    }
    const int functions = engine::function_count(t);
    // A type that uses no functions gets no paragraph at all. Otherwise the plural follows the
    // count: 1 gives "Uses 1 function" and 2 gives "Uses 2 functions".
    if (functions > 0)
        out += "<p>Uses " + std::to_string(functions) + " function" + (functions > 1 ? "s" : "") +
               ", chosen with <code>function=FN1/...</code> (sin, cos, sinh, cosh, exp, log, sqr, ...).</p>\n";
    // The values are written in the order the corners keyword takes them: left, right, bottom,
    // top. With defaults of -2.5, 1.5, -1.5 and 1.5 the page shows corners=-2.5/1.5/-1.5/1.5,
    // which can be copied to a command line as it is.
    out += "<h2>Window</h2>\n<p>Default corners: <code>corners=" + number(r.xmin_default) + "/" +
           number(r.xmax_default) + "/" + number(r.ymin_default) + "/" + number(r.ymax_default) + "</code>";
    // A bailout of zero or less is left out rather than printed as a number. The sentence is
    // closed by the full stop added afterwards, so it reads correctly with or without this part.
    if (r.default_bailout > 0) out += "; default bailout " + std::to_string(r.default_bailout);
    out += ".</p>\n";
    // The plane partners: a Julia-set type and its parameter plane link to each other.
    std::string see;
    // A type may have a partner in either direction, so both links are tried in turn, the Julia
    // one first. A negative link means there is no partner that way.
    for (int link : {r.julia_link, r.mandel_link}) {
        if (link < 0) continue;
        // The link is turned into a display name and that name back into a type index. The test
        // below therefore applies to the type that carries the shown name, which is also the one
        // whose page the link will open.
        const char* name = engine::display_name(link);
        // The negative check has to come first: selectable() uses its argument as a table index,
        // and the short circuit keeps an unknown name from reaching it. Types that are not offered
        // are left out so that the page does not send the reader to a type they cannot choose.
        if (engine::type_by_name(name) < 0 || !selectable(engine::type_by_name(name))) continue;
        // The separator is put in front of an entry and only when something is already there, so
        // one partner gives no stray comma and two are joined by one.
        see += std::string(see.empty() ? "" : ", ") + "<a href=\"" + type_page_name(name).substr(6) + "\">" +
               html(name) + "</a>";
    }
    if (!see.empty()) out += "<p>See also: " + see + " (the other plane of the same formula).</p>\n";
    return out + page_end;
}

// Generates the whole set of pages below dir and returns 0, or -1 with the reason in error. It
// stops at the first failure and does not undo earlier work, so pages already written stay.
// Running it again replaces pages of the same name, but nothing here removes the page of a type
// that is no longer listed.
int write_help_pages(const std::string& dir, std::string& error) {
    std::error_code ec;
    // Creates dir itself as well as the types directory inside it. Directories that already exist
    // are not an error, so the pages can be generated again in the same place. The error_code form
    // reports failure through ec instead of throwing, which keeps to this function's way of
    // returning errors.
    std::filesystem::create_directories(dir + "/types", ec);
    if (ec) {
        error = "Can't make " + dir + "/types: " + ec.message();
        return -1;
    }
    // write_text does not create directories, so these calls must come after the step above. It
    // fills error itself, which is why the result is passed on without adding a message.
    if (write_text(dir + "/keywords.html", keyword_page(), error) != 0) return -1;
    if (write_text(dir + "/types.html", type_list_page(), error) != 0) return -1;
    // Goes through the same list that types.html was built from, and names each file with the
    // function that made its links, so every entry in that list has its page once the loop has
    // finished.
    for (int t : listed_types())
        if (write_text(dir + "/" + type_page_name(engine::type_table[t].name), type_page(t), error) != 0) return -1;
    return 0;
}

}  // namespace files

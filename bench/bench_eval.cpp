// Nanoseconds per calcul on six formulas, each over a sweep of T and U, side
// by side with muParser on the same formulas, with the formulas compiled as
// the engine computes them (each node rounded to a float, the functions in
// double: the same bits) and as plain C++ in float. Every sample includes
// setting the parameters.
#include <chrono> // steady_clock, for the side-by-side ratios
#include <cmath>
#include <cstring> // memcmp, strncpy
#include <string>

#include <benchmark/benchmark.h>
#include <muParser.h>

#include "eval/eval.h"
#include "plateforme/plateforme.h" // chaine

namespace {

// A node's value as the engine keeps it.
float f(double v) { return static_cast<float>(v); }
// The engine's power: a square is the product in double, any other pow.
float puissance(float a, float b) { return b == 2 ? f(static_cast<double>(a) * a) : f(std::pow(a, b)); }

struct formule {
  const char* volutra;    // in the engine's language
  const char* muparser;   // the same in muParser's
  // The engine's tree compiled: a float each node, in its grouping (+ and -
  // to the right, / looser than *).
  float (*exacte)(float t, float u);
  // Plain C++ over float, the float functions.
  float (*compilee)(float t, float u);
  bool arithmetique;      // no function: the engine's own work alone
};

const formule formules[] = {
  {"T*T+2*T+1", "T*T+2*T+1",
   [](float t, float) { return t * t + (2 * t + 1); },
   [](float t, float) { return t * t + 2 * t + 1; }, true},
  {"COS(T)*SIN(U)", "cos(T)*sin(U)",
   [](float t, float u) { return f(std::cos(double{t})) * f(std::sin(double{u})); },
   [](float t, float u) { return std::cos(t) * std::sin(u); }, false},
  {"SQRT(ABS(T))+LN(1+T*T)", "sqrt(abs(T))+ln(1+T*T)",
   [](float t, float) { return f(std::sqrt(double{f(std::fabs(double{t}))})) + f(std::log(double{1 + t * t})); },
   [](float t, float) { return std::sqrt(std::fabs(t)) + std::log(1 + t * t); }, false},
  {"(T+1)*(T-1)/(T*T+1)", "(T+1)*(T-1)/(T*T+1)",
   [](float t, float) { return (t + 1) * (t - 1) / (t * t + 1); },
   [](float t, float) { return (t + 1) * (t - 1) / (t * t + 1); }, true},
  {"SIN(T)^2+COS(U)^3", "sin(T)^2+cos(U)^3",
   [](float t, float u) { return puissance(f(std::sin(double{t})), 2) + puissance(f(std::cos(double{u})), 3); },
   [](float t, float u) { return std::pow(std::sin(t), 2.f) + std::pow(std::cos(u), 3.f); }, false},
  {"EXP(0-T*T/8)*COS(3*T)", "exp(0-T*T/8)*cos(3*T)",
   [](float t, float) { return f(std::exp(double{0 - t * t / 8})) * f(std::cos(double{3 * t})); },
   [](float t, float) { return std::exp(0 - t * t / 8) * std::cos(3 * t); }, false},
};

// The sweep: T over -4..4 and U over 3..-2, in N steps.
const int N = 1024;
float ts[N], us[N];

void balayage() {
  for (int i = 0; i < N; i++) {
    ts[i] = -4 + 8.f * static_cast<float>(i) / N;
    us[i] = 3 - 5.f * static_cast<float>(i) / N;
  }
}

noeud* arbre_de(const formule* fo) {
  chaine texte;
  strncpy(texte, fo->volutra, sizeof texte - 1);
  texte[sizeof texte - 1] = 0;
  return construit(texte);
}

// One sample each way, k of the sweep.
inline float par_calcul(noeud* arbre, int k) {
  setvar('T', ts[k]);
  setvar('U', us[k]);
  init_erreur();
  return calcul(arbre);
}

struct muparser {
  double t = 0, u = 0;
  mu::Parser p;
  explicit muparser(const formule* fo) {
    p.DefineVar("T", &t);
    p.DefineVar("U", &u);
    p.SetExpr(fo->muparser);
  }
  double echantillon(int k) {
    t = ts[k];
    u = us[k];
    return p.Eval();
  }
};

void banc_calcul(benchmark::State& etat, const formule* fo) {
  noeud* arbre = arbre_de(fo);
  int k = 0;
  for (auto _ : etat) {
    float v = par_calcul(arbre, k);
    benchmark::DoNotOptimize(v);
    k = (k + 1) & (N - 1);
  }
  if (eval_erreur != 0)
    etat.SkipWithError("the formula faulted");
  detruit(arbre);
}

void banc_muparser(benchmark::State& etat, const formule* fo) {
  muparser m(fo);
  int k = 0;
  for (auto _ : etat) {
    double v = m.echantillon(k);
    benchmark::DoNotOptimize(v);
    k = (k + 1) & (N - 1);
  }
}

void banc_fonction(benchmark::State& etat, float (*g)(float, float)) {
  int k = 0;
  for (auto _ : etat) {
    float v = g(ts[k], us[k]);
    benchmark::DoNotOptimize(v);
    k = (k + 1) & (N - 1);
  }
}

// The four one after the other over the whole sweep in each iteration, so
// that all see the same load: nanoseconds per sample of each and the ratios.
// `ecarts` counts the samples where calcul and the exact compilation differ
// in a bit or the flag is raised: 0.
void banc_rapport(benchmark::State& etat, const formule* fo) {
  noeud* arbre = arbre_de(fo);
  muparser m(fo);
  typedef std::chrono::steady_clock horloge;
  double t[4] = {0, 0, 0, 0};
  long ecarts = 0;
  for (auto _ : etat) {
    horloge::time_point a = horloge::now();
    for (int k = 0; k < N; k++) {
      float v = par_calcul(arbre, k);
      benchmark::DoNotOptimize(v);
    }
    horloge::time_point b = horloge::now();
    for (int k = 0; k < N; k++) {
      double v = m.echantillon(k);
      benchmark::DoNotOptimize(v);
    }
    horloge::time_point c = horloge::now();
    for (int k = 0; k < N; k++) {
      float v = fo->exacte(ts[k], us[k]);
      benchmark::DoNotOptimize(v);
    }
    horloge::time_point d = horloge::now();
    for (int k = 0; k < N; k++) {
      float v = fo->compilee(ts[k], us[k]);
      benchmark::DoNotOptimize(v);
    }
    horloge::time_point e = horloge::now();
    const horloge::time_point p[5] = {a, b, c, d, e};
    for (int i = 0; i < 4; i++)
      t[i] += std::chrono::duration<double, std::nano>(p[i + 1] - p[i]).count();
  }
  for (int k = 0; k < N; k++) {
    float v = par_calcul(arbre, k), w = fo->exacte(ts[k], us[k]);
    ecarts += eval_erreur != 0 || std::memcmp(&v, &w, sizeof v) != 0;
  }
  detruit(arbre);
  const double n = static_cast<double>(etat.iterations()) * N;
  etat.counters["ns_calcul"] = t[0] / n;
  etat.counters["ns_muparser"] = t[1] / n;
  etat.counters["ns_exacte"] = t[2] / n;
  etat.counters["ns_float"] = t[3] / n;
  etat.counters["sur_muparser"] = t[0] / t[1];
  etat.counters["sur_exacte"] = t[0] / t[2];
  etat.counters["ecarts"] = static_cast<double>(ecarts);
  etat.SetLabel(fo->arithmetique ? "arithmetic" : "with functions");
}

} // namespace

int main(int argc, char** argv) {
  balayage();
  for (const formule& fo : formules) {
    const std::string nom = fo.volutra;
    benchmark::RegisterBenchmark(("calcul/" + nom).c_str(), banc_calcul, &fo);
    benchmark::RegisterBenchmark(("muparser/" + nom).c_str(), banc_muparser, &fo);
    benchmark::RegisterBenchmark(("exacte/" + nom).c_str(), banc_fonction, fo.exacte);
    benchmark::RegisterBenchmark(("compile/" + nom).c_str(), banc_fonction, fo.compilee);
    benchmark::RegisterBenchmark(("rapport/" + nom).c_str(), banc_rapport, &fo);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}

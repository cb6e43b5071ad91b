// Nanoseconds per calcul on six formulas, each over a sweep of T and U, side
// by side with muParser on the same formulas and with the formulas compiled
// as plain C++ in float. Every sample includes setting the parameters.
#include <cmath>
#include <cstring> // strncpy
#include <string>

#include <benchmark/benchmark.h>
#include <muParser.h>

#include "eval/eval.h"
#include "plateforme/plateforme.h" // chaine

struct formule {
  const char* volutra;    // in the engine's language
  const char* muparser;   // the same in muParser's
  float (*compilee)(float t, float u);
};

static const formule formules[] = {
  {"T*T+2*T+1", "T*T+2*T+1",
   [](float t, float) { return t * t + 2 * t + 1; }},
  {"COS(T)*SIN(U)", "cos(T)*sin(U)",
   [](float t, float u) { return std::cos(t) * std::sin(u); }},
  {"SQRT(ABS(T))+LN(1+T*T)", "sqrt(abs(T))+ln(1+T*T)",
   [](float t, float) { return std::sqrt(std::fabs(t)) + std::log(1 + t * t); }},
  {"(T+1)*(T-1)/(T*T+1)", "(T+1)*(T-1)/(T*T+1)",
   [](float t, float) { return (t + 1) * (t - 1) / (t * t + 1); }},
  {"SIN(T)^2+COS(U)^3", "sin(T)^2+cos(U)^3",
   [](float t, float u) { return std::pow(std::sin(t), 2.f) + std::pow(std::cos(u), 3.f); }},
  {"EXP(0-T*T/8)*COS(3*T)", "exp(0-T*T/8)*cos(3*T)",
   [](float t, float) { return std::exp(0 - t * t / 8) * std::cos(3 * t); }},
};

// The sweep: T over -4..4 and U over 3..-2, in N steps.
const int N = 1024;
static float ts[N], us[N];

static void balayage() {
  for (int i = 0; i < N; i++) {
    ts[i] = -4 + 8.f * static_cast<float>(i) / N;
    us[i] = 3 - 5.f * static_cast<float>(i) / N;
  }
}

static void banc_calcul(benchmark::State& etat, const formule* f) {
  chaine texte;
  strncpy(texte, f->volutra, sizeof texte - 1);
  texte[sizeof texte - 1] = 0;
  noeud* arbre = construit(texte);
  int k = 0;
  for (auto _ : etat) {
    setvar('T', ts[k]);
    setvar('U', us[k]);
    init_erreur();
    float v = calcul(arbre);
    benchmark::DoNotOptimize(v);
    k = (k + 1) & (N - 1);
  }
  if (eval_erreur != 0)
    etat.SkipWithError("the formula faulted");
  detruit(arbre);
}

static void banc_muparser(benchmark::State& etat, const formule* f) {
  double t = 0, u = 0;
  mu::Parser p;
  p.DefineVar("T", &t);
  p.DefineVar("U", &u);
  p.SetExpr(f->muparser);
  int k = 0;
  for (auto _ : etat) {
    t = ts[k];
    u = us[k];
    double v = p.Eval();
    benchmark::DoNotOptimize(v);
    k = (k + 1) & (N - 1);
  }
}

static void banc_compile(benchmark::State& etat, const formule* f) {
  int k = 0;
  for (auto _ : etat) {
    float v = f->compilee(ts[k], us[k]);
    benchmark::DoNotOptimize(v);
    k = (k + 1) & (N - 1);
  }
}

int main(int argc, char** argv) {
  balayage();
  for (const formule& f : formules) {
    benchmark::RegisterBenchmark((std::string("calcul/") + f.volutra).c_str(), banc_calcul, &f);
    benchmark::RegisterBenchmark((std::string("muparser/") + f.volutra).c_str(), banc_muparser, &f);
    benchmark::RegisterBenchmark((std::string("compile/") + f.volutra).c_str(), banc_compile, &f);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}

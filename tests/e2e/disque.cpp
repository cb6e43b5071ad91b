// The drawing library and the pointer readout from outside: the file a save
// leaves, a surface taken back from the library, a cancelled rename, and the
// coordinates written above the plot area.
#include <gtest/gtest.h>

#include <sys/stat.h>  // mkdir

#include <fstream>

#include "plateforme/hote.h"
#include "rejeu.h"
#include "tests/couche.h"
#include "tests/sans_droits.h"

namespace {

using Disque = Couche;
using Lecture = Couche;
using Info = Couche;

const char* const DISQUE = "click 570 455\n";
const char* const IMPORTER = "click 85 455\n";
const char* const EXPORTER = "click 245 455\n";
const char* const SAUVER = "click 405 455\n";
const char* const ANNULER = "click 560 455\n";

std::string ligne(const std::string& s) { return s + "\r\n"; }

std::string emplacement_vide() {
  std::string s;
  for (int k = 0; k < 4; k++)
    s += ligne("VIDE");
  for (int k = 0; k < 8; k++)
    s += ligne("0.000000");
  return s + ligne("0") + ligne("0");
}

// Runs the script in a folder that already holds `bibli` as VLT-14.DAT.
rejeu joue_avec(const std::string& bibli, const std::string& script) {
  std::string dossier = dossier_neuf();
  std::ofstream(dossier + "/VLT-14.DAT", std::ios::binary) << bibli;
  return joue_dans(dossier, script, "--png fin.png");
}

// A folder that the run without privileges may not write.
std::string dossier_bloque() {
  std::string dossier = dossier_neuf();
  donne_dossier(dossier, 0555);
  return dossier;
}

#define SAUTE_SANS_DROITS(r)                                                 \
  if ((r).statut == SANS_DROITS_IMPOSSIBLE)                                  \
  GTEST_SKIP() << "no user without privileges to run as (setuid to nobody failed)"

mode_t mode_de(const std::string& chemin) {
  struct stat st;
  return lstat(chemin.c_str(), &st) == 0 ? st.st_mode : 0;
}

TEST_F(Disque, ImporterPuisSauver) {
  rejeu r = joue("click 300 410\ntype T\nkey ENTER\nclick 300 435\ntype T*T\nkey ENTER\n"
                 "click 570 215\ntype -2\nkey ENTER\n" + std::string(DISQUE) + IMPORTER +
                 SAUVER + ANNULER);
  ASSERT_EQ(r.statut, 0) << r.erreurs;
  std::string attendu = ligne("VIDE") + ligne("x(t)=T") + ligne("y(t)=T*T") + ligne("VIDE");
  for (const char* v : {"-2.000000", "10.000000", "-10.000000", "10.000000", "-10.000000",
                        "10.000000", "-10.000000", "10.000000", "500", "0"})
    attendu += ligne(v);
  for (int k = 1; k < 15; k++)
    attendu += emplacement_vide();
  EXPECT_EQ(lit_fichier(r.dossier + "/VLT-14.DAT"), attendu);
}

TEST_F(Disque, ExporterUneSurface) {
  std::string bibli = ligne("tore") + ligne("x(t,u)=(3+COS(U))*COS(T)") +
                      ligne("y(t,u)=(3+COS(U))*SIN(T)") + ligne("z(t,u)=SIN(U)");
  for (const char* v : {"0", "6.2832", "0", "6.2832", "-5", "5", "-4", "4", "30", "2"})
    bibli += ligne(v);
  rejeu r = joue_avec(bibli, std::string(DISQUE) + EXPORTER + "click 600 415\n");
  ASSERT_EQ(r.statut, 0) << r.erreurs;
  image img = instantane(r, "fin.png"), espace = rendu("click 535 415\n");
  EXPECT_EQ(zone(img, 510, 400, 560, 430), zone(espace, 510, 400, 560, 430)) << "3-D";
  EXPECT_GE(img.pixel(255, 120), 5) << "the torus drawn in facets";
  EXPECT_EQ(lit_fichier(r.dossier + "/VLT-14.DAT"), bibli) << "nothing saved";
}

// Keys typed in the dialog wait in the queue: they must not dismiss the
// message unseen. Every failed save shows it, the second one too.
TEST_F(Disque, SauverImpossible) {
  for (unsigned mode_dossier : {0555u, 0777u}) {  // the folder, or the file, read-only
    std::string dossier = dossier_neuf(), sortie = dossier_sortie();
    std::ofstream(dossier + "/VLT-14.DAT", std::ios::binary) << "ancien\r\n";
    mode_t mode = mode_dossier == 0555 ? 0644 : 0444;
    chmod((dossier + "/VLT-14.DAT").c_str(), mode);
    donne_dossier(dossier, mode_dossier);
    rejeu r = joue_sans_droits(
        dossier, sortie,
        std::string(DISQUE) + "snap " + sortie + "/avant.png\nkey a b ENTER\n" + SAUVER + "snap " +
            sortie + "/message.png\nkey ENTER\nsnap " + sortie + "/apres.png\n" + SAUVER +
            "snap " + sortie + "/encore.png\nkey ENTER\n" + IMPORTER + ANNULER);
    SAUTE_SANS_DROITS(r);
    ASSERT_EQ(r.statut, 0) << r.erreurs;
    image avant = instantane(r, "avant.png"), message = instantane(r, "message.png");
    image apres = instantane(r, "apres.png"), encore = instantane(r, "encore.png");
    // The message in the yellow of the Sauver label, centred on (320, 240),
    // on a cleared screen.
    EXPECT_GT(compte(message, 4, 150, 236, 490, 244), 50) << "folder " << mode_dossier;
    EXPECT_EQ(compte(message, 0, 0, 0, 639, 479) + compte(message, 4, 0, 0, 639, 479), 640 * 480);
    EXPECT_EQ(zone(apres, 0, 0, 639, 479), zone(avant, 0, 0, 639, 479)) << "the dialog again";
    EXPECT_EQ(zone(encore, 0, 0, 639, 479), zone(message, 0, 0, 639, 479)) << "and again";
    EXPECT_EQ(lit_fichier(dossier + "/VLT-14.DAT"), "ancien\r\n") << "the old file intact";
    EXPECT_EQ(mode_de(dossier + "/VLT-14.DAT") & 07777, mode);
  }
}

// A folder where the library cannot be made: the message, then the main
// panel with the working state kept; a later Disque tries again, and Quitter
// ends the program as usual.
TEST_F(Disque, CreationImpossibleRendLePanneau) {
  const std::string formules = "click 300 410\ntype T\nkey ENTER\nclick 570 70\ntype -3\nkey ENTER\n";
  image attendu = rendu(formules + DISQUE + ANNULER);
  std::string dossier = dossier_bloque(), sortie = dossier_sortie();
  rejeu r = joue_sans_droits(dossier, sortie,
                             formules + DISQUE + "snap " + sortie + "/message.png\nkey ENTER\nsnap " +
                                 sortie + "/panneau.png\n" + DISQUE + "snap " + sortie +
                                 "/encore.png\nkey ENTER\nclick 65 415\nsnap " + sortie +
                                 "/apres.png\n");
  SAUTE_SANS_DROITS(r);
  EXPECT_EQ(r.statut, 0);
  EXPECT_EQ(r.erreurs, "");
  image message = instantane(r, "message.png");
  EXPECT_GT(compte(message, 1, 150, 236, 490, 244), 50) << "in the blue of the Disque label";
  EXPECT_EQ(zone(instantane(r, "panneau.png"), 0, 0, 639, 479), zone(attendu, 0, 0, 639, 479))
      << "the main panel, x(t)=T and Xmin=-3 kept";
  EXPECT_EQ(zone(instantane(r, "encore.png"), 0, 0, 639, 479), zone(message, 0, 0, 639, 479))
      << "the next Disque tries again";
  EXPECT_FALSE(std::ifstream(sortie + "/apres.png").good()) << "Quitter ended the program";
  EXPECT_EQ(lit_fichier(dossier + "/VLT-14.DAT"), "") << "no library made";
}

// A library that exists but cannot be read is never replaced: the message,
// then the main panel as it was, the working state kept.
TEST_F(Disque, UneBibliIllisibleRendLePanneau) {
  const std::string formules = "click 300 410\ntype T\nkey ENTER\nclick 570 70\ntype -3\nkey ENTER\n";
  image attendu = rendu(formules + DISQUE + ANNULER);
  // A fifo would block an open for reading, and as root only that can be
  // made unreadable.
  std::string dossier = dossier_neuf();
  ASSERT_EQ(mkfifo((dossier + "/VLT-14.DAT").c_str(), 0644), 0);
  rejeu r = joue_dans(dossier, formules + DISQUE + "snap message.png\nkey ENTER\n",
                      "--png fin.png");
  ASSERT_EQ(r.statut, 0) << r.erreurs;
  EXPECT_GT(compte(instantane(r, "message.png"), 1, 150, 236, 490, 244), 50) << "the message";
  EXPECT_EQ(zone(instantane(r, "fin.png"), 0, 0, 639, 479), zone(attendu, 0, 0, 639, 479))
      << "the main panel, x(t)=T and Xmin=-3 kept";
  EXPECT_TRUE(S_ISFIFO(mode_de(dossier + "/VLT-14.DAT")));
  // A file of mode 000 for a user who may not read it.
  std::string prive = dossier_neuf(), sortie = dossier_sortie();
  std::ofstream(prive + "/VLT-14.DAT", std::ios::binary) << "prive\r\n";
  chmod((prive + "/VLT-14.DAT").c_str(), 0);
  donne_dossier(prive, 0777);
  rejeu p = joue_sans_droits(prive, sortie, formules + DISQUE + "key ENTER\nsnap " + sortie +
                                                "/fin.png\n");
  SAUTE_SANS_DROITS(p);
  ASSERT_EQ(p.statut, 0) << p.erreurs;
  EXPECT_EQ(zone(instantane(p, "fin.png"), 0, 0, 639, 479), zone(attendu, 0, 0, 639, 479));
  EXPECT_EQ(lit_fichier(prive + "/VLT-14.DAT"), "prive\r\n");
  EXPECT_EQ(mode_de(prive + "/VLT-14.DAT") & 07777, 0u);
}

// A surface of 32767 divisions a side from a library: its framing would
// take a billion samples; "Annuler" stops it, the window as it was.
TEST_F(Disque, AnnulerArreteUnCadrageSansFin) {
  std::string bibli = ligne("grand") + ligne("x(t,u)=T") + ligne("y(t,u)=U") + ligne("z(t,u)=T*U");
  for (const char* v : {"-1", "1", "-1", "1", "-5", "5", "-4", "4", "32767", "0"})
    bibli += ligne(v);
  const std::string exporte = std::string(DISQUE) + EXPORTER;
  rejeu avant = joue_avec(bibli, exporte);
  // Polls made while the program works are never still: the press on
  // Annuler is timed by waits.
  rejeu r = joue_avec(bibli, exporte + "click 582 25\nwait 20\nmove 65 415\nwait 20\ndown\nwait 20\nup\n");
  ASSERT_EQ(r.statut, 0) << r.erreurs;
  image img = instantane(r, "fin.png"), attendu = instantane(avant, "fin.png");
  EXPECT_EQ(zone(img, 510, 55, 630, 155), zone(attendu, 510, 55, 630, 155))
      << "the window labels as they were";
  EXPECT_EQ(zone(img, 10, 400, 120, 430), zone(attendu, 10, 400, 120, 430)) << "Quitter again";
  EXPECT_EQ(zone(img, 10, 10, 500, 390), zone(attendu, 10, 10, 500, 390)) << "nothing drawn";
}

TEST_F(Disque, AnnulerApresRenommer) {
  std::string bibli;
  for (int k = 0; k < 15; k++)
    bibli += emplacement_vide();
  rejeu r = joue_avec(bibli, std::string(DISQUE) + "click 165 20\ntype TORE\nkey ENTER\n" + ANNULER);
  ASSERT_EQ(r.statut, 0) << r.erreurs;
  EXPECT_EQ(lit_fichier(r.dossier + "/VLT-14.DAT"), bibli);
}

// The readout an oracle draws: the bar in grey, the text in red centred on
// (255, 25), through the same device.
std::vector<int> lecture_attendue(const char* texte) {
  int pilote = 0, mode = 0;
  initgraph(&pilote, &mode, "");
  setfillstyle(SOLID_FILL, 12);
  bar(110, 20, 400, 30);
  setcolor(2);
  settextjustify(CENTER_TEXT, 1);
  outtextxy(255, 25, texte);
  std::vector<int> v;
  for (int py = 20; py <= 30; py++)
    for (int px = 110; px <= 400; px++)
      v.push_back(ecran[py][px]);
  return v;
}

TEST_F(Lecture, CoordonneesSousLePointeur) {
  struct { const char* script; const char* texte; } cas[] = {
      {"move 22 42\n", "-10.00 10.00"},
      {"move 488 378\n", "10.00 -10.00"},
      {"move 100 100\nmove 255 210\n", "0.00 0.00"},
      {"move 22 42\nmove 21 42\nmove 300 395\n", "-10.00 10.00"},  // off the surface: kept
      {"key UP\nmove 22 42\nkey DOWN\n", "-10.00 10.00"},          // updated after a pan
  };
  for (auto& c : cas) {
    rejeu r = joue(c.script, "--png fin.png");
    image img;
    ASSERT_TRUE(lit_png(r.dossier + "/fin.png", img)) << c.script;
    EXPECT_EQ(zone(img, 110, 20, 400, 30), lecture_attendue(c.texte)) << c.script;
  }
}

}  // namespace

namespace {

TEST_F(Info, EcranEtSaSortie) {
  rejeu r = joue("click 65 455\nsnap info.png\nclick 300 300 2\nclick 300 300 3\n"
                 "snap encore.png\nkey UP\nsnap apres.png\n");
  ASSERT_EQ(r.statut, 0) << r.erreurs;
  image info, encore, apres;
  ASSERT_TRUE(lit_png(r.dossier + "/info.png", info));
  ASSERT_TRUE(lit_png(r.dossier + "/encore.png", encore));
  ASSERT_TRUE(lit_png(r.dossier + "/apres.png", apres));
  EXPECT_GT(compte(info, 15, 17, 90, 493, 110), 100) << "the white title";
  EXPECT_GT(compte(info, 4, 17, 190, 493, 240), 200) << "the two yellow lines";
  EXPECT_GT(compte(info, 15, 17, 280, 493, 300), 50) << "Pressez une touche...";
  EXPECT_EQ(compte(info, 15, 17, 205, 493, 215), 0) << "no axes under it";
  EXPECT_EQ(zone(encore, 0, 0, 639, 479), zone(info, 0, 0, 639, 479))
      << "the right button, or left and right together, do not dismiss it";
  EXPECT_EQ(compte(apres, 4, 17, 37, 493, 383), 0) << "dismissed";
  EXPECT_EQ(apres.pixel(100, 243), 15) << "and the key panned the window";
}

}  // namespace

namespace {

std::string slot(const std::string& nom, const std::string& fx, const std::string& fy,
                 const std::string& fz) {
  std::string s = ligne(nom) + ligne(fx) + ligne(fy) + ligne(fz);
  for (const char* v : {"-1", "1", "-2", "2", "-3", "3", "-4", "4", "20", "1"})
    s += ligne(v);
  return s;
}

TEST_F(Disque, ChoisirRenommerImporterSauver) {
  std::string bibli;
  for (int k = 0; k < 15; k++)
    bibli += emplacement_vide();
  // Slot 1 is selected, renamed, given the working drawing and saved.
  rejeu r = joue_avec(bibli, "click 300 410\ntype T\nkey ENTER\n" + std::string(DISQUE) +
                                 "click 165 48\nclick 165 48\ntype \xc3\xa9t\xc3\xa9\nkey ENTER\n" +
                                 IMPORTER + SAUVER + ANNULER);
  ASSERT_EQ(r.statut, 0) << r.erreurs;
  std::string attendu = emplacement_vide() + ligne("VIDE\202t\202") + ligne("x(t)=T") +
                        ligne("y(t)=") + ligne("VIDE");
  for (const char* v : {"-10.000000", "10.000000", "-10.000000", "10.000000", "-10.000000",
                        "10.000000", "-10.000000", "10.000000", "500", "0"})
    attendu += ligne(v);
  for (int k = 2; k < 15; k++)
    attendu += emplacement_vide();
  EXPECT_EQ(lit_fichier(r.dossier + "/VLT-14.DAT"), attendu)
      << "the name typed after the old one, the formulas of the working state";
}

TEST_F(Disque, ExporterUnDessinPlan) {
  std::string bibli = slot("plan", "x(t)=COS(T)", "y(t)=SIN(T)", "VIDE");
  rejeu r = joue_avec(bibli, "click 535 415\n" + std::string(DISQUE) + EXPORTER +
                                 "click 600 415\n");
  ASSERT_EQ(r.statut, 0) << r.erreurs;
  image img = instantane(r, "fin.png"), plan = rendu("");
  EXPECT_EQ(zone(img, 510, 400, 560, 430), zone(plan, 510, 400, 560, 430)) << "2-D";
  EXPECT_EQ(zone(img, 130, 450, 500, 470), zone(plan, 130, 450, 500, 470)) << "z field blank";
  // The unit circle in the window -3..3 by -4..4, 20 divisions.
  EXPECT_GT(compte(img, 4, 17, 37, 493, 383), 50);
}

}  // namespace

// The files a host without a file system keeps (the page): the library
// saved, read back and created through them, a host that refuses a new
// content, and files read whole, empty or large, by a stream.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "app/vlt14.h"
#include "plateforme/hote.h"
#include "tests/couche.h"

namespace {

std::map<std::string, std::string> gardes; // the host's files
bool refuse = false;                        // the host keeps no new content
int poses = 0;                              // new contents kept

struct FichierHote : Couche {
  void SetUp() override {
    Couche::SetUp();
    gardes.clear();
    refuse = false;
    poses = 0;
  }
};

std::string lit_tout(FILE* f) {
  std::string s;
  char b[1000];
  for (size_t n; (n = fread(b, 1, sizeof b, f)) > 0;)
    s.append(b, n);
  return s;
}

emplacement nomme(const char* nom) {
  emplacement e;
  prend_emplacement(0, e);
  copie(e.texte[0], nom, sizeof e.texte[0]);
  copie(e.texte[1], "SIN(T)", sizeof e.texte[1]);
  e.pas = 7;
  return e;
}

TEST_F(FichierHote, LaBibliothequeCreeeSauveeRelue) {
  ASSERT_EQ(charge_bibli(), BIBLI_CHARGEE);
  ASSERT_EQ(gardes.count(FICHIER_BIBLI), 1u);
  EXPECT_EQ(gardes[FICHIER_BIBLI].rfind("VIDE\r\n", 0), 0u);
  pose_emplacement(3, nomme("essai"));
  ASSERT_TRUE(sauve_bibli());
  const std::string sauvee = gardes[FICHIER_BIBLI];
  pose_emplacement(3, nomme("autre"));
  ASSERT_EQ(charge_bibli(), BIBLI_CHARGEE);
  emplacement e;
  prend_emplacement(3, e);
  EXPECT_STREQ(e.texte[0], "essai");
  EXPECT_STREQ(e.texte[1], "SIN(T)");
  EXPECT_EQ(e.pas, 7);
  EXPECT_EQ(gardes[FICHIER_BIBLI], sauvee);
  EXPECT_EQ(poses, 2);
}

// The old file stays whole, and the next save is made as usual.
TEST_F(FichierHote, UnHoteQuiRefuseGardeLAncien) {
  ASSERT_EQ(charge_bibli(), BIBLI_CHARGEE);
  const std::string ancien = gardes[FICHIER_BIBLI];
  pose_emplacement(0, nomme("perdu"));
  refuse = true;
  EXPECT_FALSE(sauve_bibli());
  EXPECT_EQ(gardes[FICHIER_BIBLI], ancien);
  refuse = false;
  EXPECT_TRUE(sauve_bibli());
  EXPECT_NE(gardes[FICHIER_BIBLI], ancien);
}

TEST_F(FichierHote, LesFichiersLus) {
  gardes["vide"] = "";
  std::string grand(300000, 'x');
  for (size_t i = 0; i < grand.size(); i += 7)
    grand[i] = static_cast<char>(i);
  gardes["grand"] = grand;
  const struct {
    const char* nom;
    int attendu;
  } cas[] = {{"vide", FICHIER_LU}, {"grand", FICHIER_LU}, {"absent", FICHIER_ABSENT},
             {"dossier/grand", FICHIER_ILLISIBLE}, {"", FICHIER_ILLISIBLE}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    FILE* f = reinterpret_cast<FILE*>(1);
    ASSERT_EQ(fichier_lit(c.nom, &f), c.attendu);
    if (c.attendu != FICHIER_LU) {
      EXPECT_EQ(f, nullptr);
      continue;
    }
    EXPECT_EQ(lit_tout(f), gardes[c.nom]);
    EXPECT_EQ(fclose(f), 0);
  }
  remplacement r;
  EXPECT_FALSE(remplace_debut("dossier/grand", r));
  EXPECT_EQ(r.f, nullptr);
}

// The program makes one at a time: a second one begun meanwhile is refused.
TEST_F(FichierHote, UnRemplacementALaFois) {
  remplacement a, b;
  ASSERT_TRUE(remplace_debut("un", a));
  EXPECT_FALSE(remplace_debut("deux", b));
  fputs("texte", a.f);
  ASSERT_TRUE(remplace_fin(a));
  EXPECT_EQ(gardes["un"], "texte");
  EXPECT_EQ(gardes.count("deux"), 0u);
  ASSERT_TRUE(remplace_debut("deux", b));
  EXPECT_TRUE(remplace_fin(b));
  EXPECT_EQ(gardes["deux"], "");
}

} // namespace

long hote_fichier_taille(const char* fichier) {
  auto i = gardes.find(fichier);
  return i == gardes.end() ? -1 : static_cast<long>(i->second.size());
}

void hote_fichier_copie(const char* fichier, unsigned char* dst, long n) {
  memcpy(dst, gardes[fichier].data(), static_cast<size_t>(n));
}

int hote_fichier_pose(const char* fichier, const unsigned char* octets, size_t n) {
  if (refuse)
    return 0;
  gardes[fichier].assign(reinterpret_cast<const char*>(octets), n);
  poses++;
  return 1;
}

#pragma once
// What the home start needs of a home page's heart ("HomeMosaic"), whichever look drew it: a
// landing to start, and the time the landing has run on the heart's own clock.

namespace shell {

class LandingHeart {
 public:
  virtual ~LandingHeart() = default;
  // Starts the landing (again from 0 when one runs).
  virtual void land() = 0;
  virtual double landing_age() const = 0;
};

}  // namespace shell

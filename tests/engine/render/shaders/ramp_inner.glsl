float ramp_gain() { return 0.5; }
